#include "service/ServiceRecords.h"

#include "foundation/StrUtil.h"

namespace courivo {

using OrvaneThriftService::File_Node;
using OrvaneThriftService::TeamSpace_Node;
using OrvaneThriftService::TransTask_RootNode;

int32_t extraTypeOf(const std::wstring& text, ExtraTypeMapping mapping) {
    if (mapping == ExtraTypeMapping::None) {
        return 0;
    }
    if (text == L"computer") {
        return 1;
    }
    if (text == L"disk" && mapping == ExtraTypeMapping::WithDisk) {
        return 2;
    }
    return 0;
}

File_Node toFileNode(const FILE_DIR_INFO& record, ExtraTypeMapping mapping) {
    File_Node node;
    node.id = record.id;
    node.parent = record.parentId;
    node.name = wideToUtf8(record.name);
    node.type = record.type;
    node.size = record.size;
    node.mtime = record.mtime;
    node.ctime = record.ctime;
    node.flags = record.flags;
    node.extraType = extraTypeOf(record.extraType, mapping);
    return node;
}

File_Node failedFileNode() {
    File_Node node;
    node.id = -1;
    return node;
}

TransTask_RootNode toTransTaskNode(const std::string& group, const st_AsyncTransTaskNode& task) {
    TransTask_RootNode node;
    node.group = group;
    node.source = wideToUtf8(task.source);
    node.parent = wideToUtf8(task.parent);
    node.name = wideToUtf8(task.name);
    node.type = task.type;
    node.fileType = task.fileType;
    node.status = task.status;
    node.statusEx = task.statusEx;
    node.userId = task.userId;
    node.userType = task.userType;
    node.userName = wideToUtf8(task.userName);
    node.priority = task.priority;
    node.size = task.size;
    node.transedSize = task.transedSize;
    node.errorCode = task.errorCode;
    return node;
}

TeamSpace_Node toTeamSpaceNode(const UserTeamSpaceNodeInfo& space) {
    TeamSpace_Node node;
    node.id = space.id;
    node.name = space.teamSpace.name;
    return node;
}

}  // namespace courivo
