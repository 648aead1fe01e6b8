#include "service/PeerCredentials.h"

#include "foundation/LogAssist.h"
#include "platform/win32/SocketOwner.h"

bool isSameUserPeer(THRIFT_SOCKET socket) {
    const win32::PeerOwner owner = win32::tcpPeerOwner(socket);
    if (owner == win32::PeerOwner::SameUser) return true;
    CLogAssist::WriteLog("isSameUserPeer", __LINE__, "UserInfoMgr", LOG_ERROR, -1, "%s",
                         owner == win32::PeerOwner::OtherUser
                             ? "refused a connection of another user."
                             : "refused a connection whose owner is unknown.");
    return false;
}
