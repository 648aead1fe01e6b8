#pragma once
// The service of the clients that a context's network manager lends: the embedded cloud,
// reached through the context's own managers, so every call is checked against the
// context's signed-in user. The update feed folder is the setting [CONFIGURE]
// "UpdateFeedFolder" of the library's configuration file (none by default).
#include "platform/wirenta/RestClient.h"

class UserContext;

class ContextRestService final : public RestService {
public:
    explicit ContextRestService(UserContext* ctx);

    int getDeclaration(const std::string& clientType, DeclarationInfo& info) override;
    int signDeclaration(const std::string& declarationId) override;
    int setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) override;
    std::wstring updateFeedFolder() override;

private:
    UserContext* const ctx_;
};
