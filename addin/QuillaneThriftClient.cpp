/*
 * Turns each service call into a plain return value. The call runs as a lambda inside
 * connection_.run, whose false answer becomes kNotThrough or the failed folder record, while a
 * true one lets the service's own answer pass. Text is wide on the caller's side and UTF-8 on the
 * service's, and is converted here in both directions.
 */
#include "addin/QuillaneThriftClient.h"

#include <new>

#include "foundation/StrUtil.h"

namespace Orvane {

namespace {
// Marks a call turned down here for its arguments, so that callers can tell it from one that was
// sent and failed.
constexpr int32_t kRefused = -1000;
constexpr int32_t kNotThrough = -1;
}  // namespace

// The negative id is what callers test; the folder walk in startOfficeUpload stops on it.
OrvaneThriftService::File_Node failedFileNode() {
    OrvaneThriftService::File_Node node;
    node.id = -1;
    node.name.clear();
    return node;
}

QuillaneThriftClient* QuillaneThriftClient::getInstance() {
    // Created once, even when threads race for the first call, and never deleted, so a polling
    // thread can hold the pointer for as long as it runs.
    static QuillaneThriftClient* instance = new (std::nothrow) QuillaneThriftClient;
    return instance;
}

int32_t QuillaneThriftClient::getServiceStatus() {
    int32_t status = kNotThrough;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) { status = client.getServiceStatus(); }))
        return kNotThrough;
    return status;
}

int64_t QuillaneThriftClient::getCurrentUserId() {
    int64_t id = kNotThrough;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) { id = client.getCurrentUserId(); }))
        return kNotThrough;
    return id;
}

int32_t QuillaneThriftClient::GetPathName(int64_t fileId, std::wstring& path) {
    std::string answer;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) { client.GetPathName(answer, fileId); }))
        return kNotThrough;
    // An empty answer still returns 0 but leaves path alone, so 0 does not prove that path was
    // set.
    if (!answer.empty()) path = utf8ToWide(answer);
    return 0;
}

OrvaneThriftService::File_Node QuillaneThriftClient::createFolderNoSync(int64_t userId, int32_t userType,
                                                                        int64_t parentId, const std::wstring& name,
                                                                        int32_t extraType) {
    OrvaneThriftService::File_Node node = failedFileNode();
    // Kept apart from node, so a call that breaks off halfway cannot leak a partly filled record
    // to the caller.
    OrvaneThriftService::File_Node answer;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) {
            client.createFolderNoSync(answer, userId, userType, parentId, wideToUtf8(name), extraType);
        }))
        return node;
    return answer;
}

int32_t QuillaneThriftClient::uploadOffice(const std::wstring& localPath, int64_t remoteParentId,
                                           const std::wstring& group) {
    // A parent of 0 is valid, being the top folder; only negative ids are refused.
    if (localPath.empty() || remoteParentId < 0) return kRefused;
    int32_t result = kNotThrough;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) {
            result = client.uploadOffice(wideToUtf8(localPath), remoteParentId, wideToUtf8(group));
        }))
        return kNotThrough;
    return result;
}

int32_t QuillaneThriftClient::getTask(const std::wstring& group, OrvaneThriftService::TransTask_RootNode& task) {
    if (group.empty()) return kRefused;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) { client.getTask(task, wideToUtf8(group)); }))
        return kNotThrough;
    // An answer that came through but names no group is reported like a failed call. task has been
    // handed to the service call by then, so use it only after a 0.
    return task.group.empty() ? kNotThrough : 0;
}

int32_t QuillaneThriftClient::isTaskExist(const std::wstring& group) {
    if (group.empty()) return kRefused;
    int32_t result = kNotThrough;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) { result = client.isTaskExist(wideToUtf8(group)); }))
        return kNotThrough;
    return result;
}

int32_t QuillaneThriftClient::delTask(const std::wstring& group) {
    // With no group there is nothing to delete, which counts as success here, while getTask and
    // isTaskExist refuse an empty group.
    if (group.empty()) return 0;
    int32_t result = kNotThrough;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) { result = client.delTask(wideToUtf8(group)); }))
        return kNotThrough;
    return result;
}

}  // namespace Orvane
