#pragma once
// Conversions between the records of the service managers (wide texts) and the Thrift
// structures of the local service (UTF-8 texts). Free and stateless.
#include <string>

#include "OrvaneThriftService_types.h"
#include "foundation/FileRecords.h"
#include "foundation/TeamSpaceRecords.h"
#include "platform/tomrel/AsyncTaskMgr.h"

namespace courivo {

// Which listing a folder record comes from: only a remote listing shows "disk" folders.
enum class ExtraTypeMapping { WithDisk, WithoutDisk, None };

// The extra-type text as a File_Node::extraType value: "" 0, "computer" 1, "disk" 2 (with
// WithDisk only); anything else 0.
int32_t extraTypeOf(const std::wstring& text, ExtraTypeMapping mapping);

OrvaneThriftService::File_Node toFileNode(const FILE_DIR_INFO& record, ExtraTypeMapping mapping);

// A File_Node that answers a failed call: id -1, everything else 0 or empty.
OrvaneThriftService::File_Node failedFileNode();

OrvaneThriftService::TransTask_RootNode toTransTaskNode(const std::string& group,
                                                        const st_AsyncTransTaskNode& task);

OrvaneThriftService::TeamSpace_Node toTeamSpaceNode(const UserTeamSpaceNodeInfo& space);

}  // namespace courivo
