#pragma once
#include <list>
#include <string>

#include "backup/engine/VaultineLocalFile.h"
#include "platform/tomrel/TomrelRecords.h"

class VaultineLocalFileImpl : public VaultineLocalFile {
public:
    VaultineLocalFileImpl(UserContext* ctx, VaultineSubFileUploader uploader,
                          VaultineUploadWait wait);

    int createRemoteFolder(int64_t& parentRemoteId, VaultineLocalNode& node) override;
    int backup(VaultineLocalDb* db, VaultineLocalNode& node) override;
    int buildPathFromRoot(const std::wstring& curPath, int64_t& parentLocalId) override;

private:
    // True when node has to be stored again.
    bool execute(VaultineLocalDb* db, VaultineLocalNode& node);
    // Steps of execute from the parent lookup on (create, move, upload).
    bool executeUnderParent(VaultineLocalDb* db, VaultineLocalNode& node, bool changed);
    void uploadSubFiles(VaultineLocalDb* db, const VaultineLocalNode& parent);
    bool checkRemote(VaultineLocalNode& node);
    int renameRemote(VaultineLocalNode& node);
    int moveRemote(int64_t& parentRemoteId, VaultineLocalNode& node);

    int buildChain(VaultineLocalDb* db, const std::wstring& curPath, int64_t& parentLocalId);
    int makeDriveFolder(VaultineLocalDb* db, const std::wstring& curPath, int64_t& parentRemote);
    int takeChainFolder(VaultineLocalDb* db, const std::wstring& prefix, int64_t id,
                        int64_t parentLocalId, int64_t& parentRemote);

    PathRecord pathOf(int64_t remoteId);
    void announceFolder(int64_t parentRemoteId);
    void logNode(int code, const char* format, const VaultineLocalNode& node, int level = 700);

    UserContext* ctx_;
    VaultineSubFileUploader uploader_;
    VaultineUploadWait wait_;
};
