/*
 * Wraps the folder picker's calls to the local service. Each method passes a lambda to the
 * connection's run(), which supplies the Thrift client and reports whether the call got through.
 * Wide strings become UTF-8 on the way out and are turned back on return. A call that did not get
 * through becomes a value the picker can test: -1, an empty name or a failed node.
 */
#include "addin/CommonFileDailogThriftClient.h"

#include <new>

#include "addin/QuillaneThriftClient.h"
#include "foundation/StrUtil.h"

namespace Orvane {

// Made on the first call and never deleted, so it stays usable until the process ends.
CommonFileDailogThriftClient* CommonFileDailogThriftClient::getInstance() {
    static CommonFileDailogThriftClient* instance = new (std::nothrow) CommonFileDailogThriftClient;
    return instance;
}

int32_t CommonFileDailogThriftClient::listRemoteDir(std::vector<OrvaneThriftService::File_Node>& nodes, int64_t fileId,
                                                    int64_t userId, int32_t userType) {
    bool through = connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) {
        client.listRemoteDir(nodes, fileId, userId, userType);
    });
    return through ? 0 : -1;
}

std::wstring CommonFileDailogThriftClient::getNewName(int64_t userId, int32_t userType, int64_t parentId,
                                                      const std::wstring& defaultName) {
    std::string answer;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) {
            client.getNewName(answer, userId, userType, parentId, wideToUtf8(defaultName));
        }))
        return std::wstring();
    return utf8ToWide(answer);
}

// failedFileNode() replaces the answer, so a half-filled node never reaches the caller.
OrvaneThriftService::File_Node CommonFileDailogThriftClient::createFolder(int64_t userId, int32_t userType,
                                                                          int64_t parentId, const std::wstring& name) {
    OrvaneThriftService::File_Node answer;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) {
            client.createFolder(answer, userId, userType, parentId, wideToUtf8(name));
        }))
        return failedFileNode();
    return answer;
}

int32_t CommonFileDailogThriftClient::renameFolder(int64_t userId, int32_t userType, int64_t fileId,
                                                   const std::wstring& name) {
    // A return of -1 can mean that the call did not get through or that the service itself
    // answered -1; callers cannot tell these apart.
    int32_t result = -1;
    if (!connection_.run([&](OrvaneThriftService::ThriftServiceClient& client) {
            result = client.renameFolder(userId, userType, fileId, wideToUtf8(name));
        }))
        return -1;
    return result;
}

}  // namespace Orvane
