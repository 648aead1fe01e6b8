#pragma once
// The handler of the local service: answers each method of ThriftService through the
// signed-in user's context (or the context of the owner a call names) and its service
// managers, or through the backup engine. Every failure is an ordinary Thrift answer
// (-1000, -1, false, an empty text or list, a File_Node with id -1); manager codes are
// passed on unchanged. Exceptions of the managers reach the processor.
//
// No state: every call starts from UserContextMgr::getInstance(), so the object may be
// called from any number of server threads at once.
#include <cstdint>
#include <string>
#include <vector>

#include "ThriftService.h"

class UserContext;

class ThriftServiceImpl : public OrvaneThriftService::ThriftServiceIf {
public:
    ThriftServiceImpl() = default;
    ~ThriftServiceImpl() override = default;

    int32_t getServiceStatus() override;
    int64_t getCurrentUserId() override;
    void listRemoteDir(std::vector<OrvaneThriftService::File_Node>& _return, int64_t fileId,
                       int64_t userId, int32_t userType) override;
    void listLocalDir(std::vector<OrvaneThriftService::File_Node>& _return,
                      const std::string& localPath) override;
    void GetPathName(std::string& _return, int64_t fileId) override;
    int32_t upload(const std::string& localPath, int64_t remoteParentId, int64_t userId,
                   int32_t userType, const std::string& group) override;
    void getTask(OrvaneThriftService::TransTask_RootNode& _return,
                 const std::string& group) override;
    int32_t pauseTask(const std::string& group) override;
    int32_t delTask(const std::string& group) override;
    int32_t resumeTask(const std::string& group) override;
    int32_t isTaskExist(const std::string& group) override;
    void createShareLink(std::string& _return, int64_t fileId) override;
    int32_t addNotify(int64_t handle) override;
    int32_t removeNotify(int64_t handle) override;
    void listTeamspace(std::vector<OrvaneThriftService::TeamSpace_Node>& _return) override;
    int32_t sendMessage(int32_t type, const std::string& msg1, const std::string& msg2,
                        const std::string& msg3, const std::string& msg4,
                        const std::string& msg5) override;
    void getNewName(std::string& _return, int64_t userId, int32_t userType, int64_t parentId,
                    const std::string& defaultName) override;
    void createFolder(OrvaneThriftService::File_Node& _return, int64_t userId, int32_t userType,
                      int64_t parentId, const std::string& name) override;
    void createFolderNoSync(OrvaneThriftService::File_Node& _return, int64_t userId,
                            int32_t userType, int64_t parentId, const std::string& name,
                            int32_t extraType) override;
    int32_t renameFolder(int64_t userId, int32_t userType, int64_t fileId,
                         const std::string& name) override;
    int32_t uploadOutlook(const std::string& localPath, int64_t remoteParentId,
                          const std::string& group) override;
    int32_t uploadOffice(const std::string& localPath, int64_t remoteParentId,
                         const std::string& group) override;
    bool needAddFullBackup(const std::string& strPath) override;
    int32_t addFullBackup(const std::string& strPath) override;

private:
    // The shared step of the three upload methods: queues localPath into the folder
    // remoteParentId of ctx's space; -1000 (logged under `method`) for an empty path, a
    // negative parent or a null context, else the transfer manager's code.
    static int32_t uploadImpl(const char* method, const std::string& localPath,
                              int64_t remoteParentId, UserContext* ctx, int taskType,
                              const std::string& group);
    // The context of the space (userId, userType) of the signed-in user; null (logged
    // under `method`) when nobody is signed in or there is no such space.
    static UserContext* ownerContext(const char* method, int64_t userId, int32_t userType);
    // The folder level passes both backup tests (path and attributes).
    static bool levelMayBeBackedUp(UserContext* ctx, const std::wstring& level);
    // Creates the folder `name` of extra type 0 or 1 under parentId; id -1 when it fails.
    static OrvaneThriftService::File_Node makeFolder(const char* method, UserContext* ctx,
                                                     int64_t parentId, const std::string& name,
                                                     int extraType);
};
