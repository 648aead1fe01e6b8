#pragma once
// The client handed out when no service can be reached: every call fails with
// kRestNoConnection and touches nothing. Header-only, so the lease can use it without
// linking the library. Stateless and thread-safe.
#include "platform/wirenta/RestClient.h"

class OfflineRestClient final : public RestClient {
public:
    int getUpdateInfo(UpdateInfo&) override { return kRestNoConnection; }
    int downloadClient(const std::string&, const std::string&) override {
        return kRestNoConnection;
    }
    int getDeclaration(const std::string&, DeclarationInfo&) override { return kRestNoConnection; }
    int signDeclaration(const std::string&, std::string) override { return kRestNoConnection; }
    int setSyncStatus(int64_t, int64_t, int32_t, bool) override { return kRestNoConnection; }
};
