/*
 * Builds the name and the reason text shown for a failed backup item. The reason is put together
 * from language texts looked up by key and from what ErrorConfMgr holds for the node's error code;
 * nothing is kept between calls.
 */
#include "ui/transfers/BackupFailureText.h"

#include "foundation/ErrorConfMgr.h"
#include "foundation/PathUtil.h"
#include "ui/transfers/BackupPanelText.h"

namespace Orvane {

std::wstring backupFailureName(const std::wstring& path) {
    if (isDriveSpec(path)) return path.substr(0, 1);
    return getFileName(path);
}

std::wstring backupFailureDescription(const VaultineLocalNode& node) {
    struct Operation {
        int bit;
        const wchar_t* key;
    };
    // The order decides when several bits are set: a node with both OP_CREATE and OP_UPLOAD reads
    // as a failed create, since the loop stops at its first match.
    static const Operation kOperations[] = {{OP_CREATE, L"backUpError_Create"},
                                            {OP_RENAME, L"backUpError_Rename"},
                                            {OP_MOVE, L"backUpError_Move"},
                                            {OP_UPLOAD, L"backUpError_Upload"}};
    std::wstring text;
    for (const Operation& operation : kOperations) {
        if (node.op_type & operation.bit) {
            text = panelText(operation.key);
            break;
        }
    }
    ErrorConfMgr* errors = ErrorConfMgr::getInstance();
    text += panelText(L"backUpError_Value") + std::to_wstring(node.error_code) + L" " +
            panelText(L"backUpError_Cause") + errors->getDescription(node.error_code);
    const std::wstring advice = errors->getAdvice(node.error_code);
    if (!advice.empty()) text += L" " + panelText(L"backUpError_Propose") + advice;
    return text;
}

}  // namespace Orvane
