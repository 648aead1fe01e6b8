/*
 * Lists the target folder once, gathers its child names into a set and looks up each node's name
 * there, stopping at the first match.
 */
#include "ui/spaces/NameConflict.h"

#include <set>
#include <string>

#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/UserContext.h"

namespace Orvane {

bool hasNameConflict(const std::list<UIFileNode>& nodes, const FILE_DIR_INFO& target, UserContext* ctx) {
    // A null context also gives false, so false can mean that nothing was listed.
    if (ctx == nullptr || nodes.empty()) return false;
    PathRecord path = ctx->getPathMgr()->makePath();
    path.id = target.id;
    std::list<FILE_DIR_INFO> children;
    ProxyMgr::getInstance(ctx)->listChildren(ctx, path, children);
    std::set<std::wstring> names;
    for (const FILE_DIR_INFO& child : children) names.insert(child.name);
    for (const UIFileNode& node : nodes) {
        if (names.count(node.fileData.name) != 0) return true;
    }
    return false;
}

}  // namespace Orvane
