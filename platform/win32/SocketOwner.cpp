#include "platform/win32/SocketOwner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace win32 {

namespace {

constexpr char kTcpTable[] = "/proc/net/tcp";
constexpr unsigned long kTimeWait = 0x06;

std::mutex& lookupMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<PeerOwner(int)>& lookupOverride() {
    static std::function<PeerOwner(int)> lookup;
    return lookup;
}

// "0100007F:270F" -> address word and port; false when malformed.
bool parseEndpoint(const std::string& text, TcpEndpoint& endpoint) {
    if (text.size() != 13 || text[8] != ':') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 8 && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    endpoint.address = static_cast<uint32_t>(std::strtoul(text.substr(0, 8).c_str(), nullptr, 16));
    endpoint.port = static_cast<uint16_t>(std::strtoul(text.substr(9).c_str(), nullptr, 16));
    return true;
}

bool sameEndpoint(const TcpEndpoint& a, const TcpEndpoint& b) {
    return a.address == b.address && a.port == b.port;
}

bool toEndpoint(const sockaddr_storage& storage, TcpEndpoint& endpoint) {
    if (storage.ss_family != AF_INET) return false;
    const auto& in = reinterpret_cast<const sockaddr_in&>(storage);
    endpoint.address = in.sin_addr.s_addr;
    endpoint.port = ntohs(in.sin_port);
    return true;
}

bool socketEndpoints(int socketFd, TcpEndpoint& local, TcpEndpoint& remote) {
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    if (::getsockname(socketFd, reinterpret_cast<sockaddr*>(&storage), &size) != 0 ||
        !toEndpoint(storage, local))
        return false;
    storage = sockaddr_storage{};
    size = sizeof storage;
    return ::getpeername(socketFd, reinterpret_cast<sockaddr*>(&storage), &size) == 0 &&
           toEndpoint(storage, remote);
}

PeerOwner lookUpPeerOwner(int socketFd) {
    TcpEndpoint local;
    TcpEndpoint remote;
    if (!socketEndpoints(socketFd, local, remote)) return PeerOwner::Unknown;
    std::ifstream file(kTcpTable);
    if (!file) return PeerOwner::Unknown;
    std::ostringstream table;
    table << file.rdbuf();
    uint32_t uid = 0;
    // The peer's own entry has the two end points the other way round.
    if (!findTcpSocketOwner(table.str(), remote, local, uid)) return PeerOwner::Unknown;
    return uid == ::geteuid() ? PeerOwner::SameUser : PeerOwner::OtherUser;
}

}  // namespace

bool findTcpSocketOwner(const std::string& table, const TcpEndpoint& local,
                        const TcpEndpoint& remote, uint32_t& uid) {
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, localText, remoteText, state, queues, timer, retransmits, uidText;
        if (!(fields >> slot >> localText >> remoteText >> state >> queues >> timer >>
              retransmits >> uidText))
            continue;
        TcpEndpoint entryLocal;
        TcpEndpoint entryRemote;
        if (!parseEndpoint(localText, entryLocal) || !parseEndpoint(remoteText, entryRemote))
            continue;
        if (!sameEndpoint(entryLocal, local) || !sameEndpoint(entryRemote, remote)) continue;
        if (std::strtoul(state.c_str(), nullptr, 16) == kTimeWait) continue;
        char* end = nullptr;
        const unsigned long owner = std::strtoul(uidText.c_str(), &end, 10);
        if (uidText.empty() || *end != '\0') continue;
        uid = static_cast<uint32_t>(owner);
        return true;
    }
    return false;
}

PeerOwner tcpPeerOwner(int socketFd) {
    std::function<PeerOwner(int)> lookup;
    {
        std::lock_guard<std::mutex> lock(lookupMutex());
        lookup = lookupOverride();
    }
    return lookup ? lookup(socketFd) : lookUpPeerOwner(socketFd);
}

void setPeerOwnerLookup(std::function<PeerOwner(int socketFd)> lookup) {
    std::lock_guard<std::mutex> lock(lookupMutex());
    lookupOverride() = std::move(lookup);
}

void resetPeerOwnerLookup() { setPeerOwnerLookup(nullptr); }

}  // namespace win32
