#pragma once
// Records the REST client fills. Plain values: copied member-wise, no thread affinity.
// Texts are UTF-8. DeclarationInfo is shared with the user manager, which fills it too.
#include <string>

#include "platform/tomrel/TomrelRecords.h"

// What the update feed offers this client.
struct UpdateInfo {
    std::string content;         // the whole update file (an INI text)
    std::string packageAddress;  // handed back to RestClient::downloadClient; empty: none
};
