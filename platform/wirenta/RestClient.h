#pragma once
// Wirenta: the REST client that the network manager of a user context lends out
// (NetworkMgr::acquireRestClient). A client is used by one thread at a time; the service
// behind it is shared and thread-safe.
//
// Results: 0 success, else one of the codes below; a failed call leaves its out record
// as it was and writes no file.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/wirenta/RestRecords.h"
#include "platform/wirenta/UpdateSource.h"

enum RestResult : int {
    kRestOk = 0,
    kRestFailed = -1,             // reading or writing a local file failed
    kRestBadArgument = -1000,     // empty or malformed argument, unusable target path
    kRestNoConnection = -2006,    // no service to answer (also: the offline client)
    kRestNotFound = -9301,        // nothing of that name on offer
    kRestRefused = -9421,         // the service refused the request
    kRestPackageDamaged = -9460,  // the package does not match the digest it was offered with
};

class RestClient {
public:
    virtual ~RestClient() = default;

    // The update on offer. When nothing is offered: 0 and an empty record.
    virtual int getUpdateInfo(UpdateInfo& info) = 0;
    // Copies the package of `packageAddress` (from getUpdateInfo) to `targetPath` (a
    // Windows path in the ANSI code page). Only that file is written, and only once the
    // package has matched its digest; it replaces an older file of that name.
    virtual int downloadClient(const std::string& packageAddress,
                               const std::string& targetPath) = 0;
    // The declaration for the client type ("pc") as it stands for the signed-in user.
    virtual int getDeclaration(const std::string& clientType, DeclarationInfo& info) = 0;
    // Accepts the declaration of that id for the signed-in user; `extra` is not used.
    virtual int signDeclaration(const std::string& declarationId, std::string extra) = 0;
    // Turns synchronisation of a node of `userId` on or off.
    virtual int setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) = 0;
};

// What a client asks its service; the network manager supplies one (the embedded cloud).
// Called from any thread.
class RestService {
public:
    virtual ~RestService() = default;

    virtual int getDeclaration(const std::string& clientType, DeclarationInfo& info) = 0;
    virtual int signDeclaration(const std::string& declarationId) = 0;
    virtual int setSyncStatus(int64_t userId, int64_t nodeId, int32_t fileType, bool sync) = 0;
    // Where updates come from (a feed folder or the cloud's published update); null when
    // no update is offered.
    virtual std::unique_ptr<UpdateSource> updateSource() = 0;
};

// A client over `service`, which must outlive it.
std::unique_ptr<RestClient> createRestClient(RestService& service);
