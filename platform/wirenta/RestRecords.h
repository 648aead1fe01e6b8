#pragma once
// Records the REST client fills. Plain values: copied member-wise, no thread affinity.
// Texts are UTF-8.
#include <cstdint>
#include <string>

// What the update feed offers this client.
struct UpdateInfo {
    std::string content;         // the whole update file (an INI text)
    std::string packageAddress;  // handed back to RestClient::downloadClient; empty: none
};

// The declaration (privacy statement) the user is shown and may have to accept.
struct DeclarationInfo {
    int32_t mustSign = 0;        // non-zero: the user must accept it before going on
    std::string declarationId;   // handed back when signing
    std::string clientType;
    std::string version;
    int64_t publishedAt = 0;     // milliseconds since 1970
    std::string content;         // the declaration text
};
