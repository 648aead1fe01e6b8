/*
 * Checks a caller's arguments and passes the call on: updates and downloads go to a source fetched
 * anew from the service each time, the rest to the service itself. Answers are collected in a
 * local record and copied out only on success, which keeps the caller's record intact when a call
 * fails.
 */
#include "platform/wirenta/RestClientImpl.h"

#include <vector>

#include "platform/win32/Text.h"

namespace {

// The target path arrives in the ANSI code page, as the callers convert it.
std::wstring fromAnsi(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // and embedded nulls survive for downloadClient to find.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::vector<wchar_t> buffer(length);
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer.data(),
                        length);
    return std::wstring(buffer.data(), buffer.size());
}

}  // namespace

std::unique_ptr<RestClient> createRestClient(RestService& service) {
    return std::make_unique<RestClientImpl>(service);
}

RestClientImpl::RestClientImpl(RestService& service) : service_(service) {}

// owned_ is declared before service_ and so is initialised first; the reference then binds to the
// object owned_ already holds.
RestClientImpl::RestClientImpl(std::unique_ptr<RestService> service)
    : owned_(std::move(service)), service_(*owned_) {}

int RestClientImpl::getUpdateInfo(UpdateInfo& info) {
    const std::unique_ptr<UpdateSource> source = service_.updateSource();
    if (!source) {
        // Having no source is a success, so whatever the record held before must be cleared.
        info = UpdateInfo();
        return kRestOk;
    }
    UpdateInfo offer;
    const int result = source->readOffer(offer);
    if (result == kRestOk) {
        info = offer;
    }
    return result;
}

int RestClientImpl::downloadClient(const std::string& packageAddress,
                                   const std::string& targetPath) {
    const std::unique_ptr<UpdateSource> source = service_.updateSource();
    if (!source) {
        return kRestNotFound;
    }
    const std::wstring target = fromAnsi(targetPath);
    // Empty also covers a failed conversion. A null inside the path would end it early for Windows
    // calls that take terminated strings, and another file would be written.
    if (target.empty() || target.find(L'\0') != std::wstring::npos) {
        return kRestBadArgument;
    }
    return source->fetchPackage(packageAddress, target);
}

int RestClientImpl::getDeclaration(const std::string& clientType, DeclarationInfo& info) {
    if (clientType.empty()) {
        return kRestBadArgument;
    }
    DeclarationInfo answer;
    const int result = service_.getDeclaration(clientType, answer);
    if (result == kRestOk) {
        info = answer;
    }
    return result;
}

int RestClientImpl::signDeclaration(const std::string& declarationId, std::string) {
    if (declarationId.empty()) {
        return kRestBadArgument;
    }
    return service_.signDeclaration(declarationId);
}

int RestClientImpl::setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) {
    if (nodeId < 0) {
        return kRestBadArgument;
    }
    return service_.setSyncStatus(userId, nodeId, fileType, sync);
}
