#pragma once
// The service of the clients that a context's network manager lends: the embedded cloud,
// reached through the context's own managers, so every call is checked against the
// context's signed-in user. Updates come from the feed folder of the setting [CONFIGURE]
// "UpdateFeedFolder" of the library's configuration file when one is set, else from the
// update published in the context's cloud (CloudUpdate), which needs no sign-in.
#include "platform/wirenta/RestClient.h"

class UserContext;

class ContextRestService final : public RestService {
public:
    explicit ContextRestService(UserContext* ctx);

    int getDeclaration(const std::string& clientType, DeclarationInfo& info) override;
    int signDeclaration(const std::string& declarationId) override;
    int setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) override;
    std::unique_ptr<UpdateSource> updateSource() override;

private:
    std::wstring configuredFeedFolder() const;

    UserContext* const ctx_;
};
