#pragma once
// The client over a RestService: update and download through the service's update source,
// everything else answered by the service itself. One thread at a time.
#include "platform/wirenta/RestClient.h"

class RestClientImpl final : public RestClient {
public:
    explicit RestClientImpl(RestService& service);
    // A client that owns its service.
    explicit RestClientImpl(std::unique_ptr<RestService> service);

    int getUpdateInfo(UpdateInfo& info) override;
    int downloadClient(const std::string& packageAddress, const std::string& targetPath) override;
    int getDeclaration(const std::string& clientType, DeclarationInfo& info) override;
    int signDeclaration(const std::string& declarationId, std::string extra) override;
    int setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) override;

private:
    std::unique_ptr<RestService> owned_;
    RestService& service_;
};
