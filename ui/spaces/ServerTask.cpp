#include "ui/spaces/ServerTask.h"

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/RestTaskMgr.h"
#include "platform/tomrel/UserContext.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane {

int submitServerTask(SpaceDialogs& dialogs, UserContext* ctx, int64_t sourceOwnerId, int64_t sourceFolderId,
                     const std::list<UIFileNode>& nodes, int64_t targetOwnerId, int64_t targetFolderId,
                     const std::string& operation, int flag) {
    if (ctx == nullptr || ctx->getRestTaskMgr() == nullptr) return -1;
    std::list<UIFileNode> handed = nodes;
    RestTaskMgr* tasks = ctx->getRestTaskMgr();
    const int result =
        tasks->addRestTask(sourceOwnerId, sourceFolderId, &handed, targetOwnerId, targetFolderId, operation, flag);
    if (result == 0) return 0;
    if (result == RestTaskMgr::kTaskRunning) {
        std::string reason;
        tasks->getLastError(reason);
        dialogs.notice(SimpleNoticeFrame::Failure, L"msg_resttask_doing",
                       formatMsgDesc(L"msg_resttask_doing", getMsgDesc(utf8ToWide(reason))));
        return result;
    }
    dialogs.notice(SimpleNoticeFrame::Failure, L"msg_resttask_error",
                   formatMsgDesc(L"msg_resttask_error", getMsgDesc(utf8ToWide(operation)),
                                 ErrorConfMgr::getInstance()->getDescription(result)));
    return result;
}

}  // namespace Orvane
