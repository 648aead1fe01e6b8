#include "platform/win32/SocketOwner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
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

enum class QueryResult { Found, NotFound, Unavailable };

// Closes a descriptor on every way out.
class ScopedFd {
public:
    explicit ScopedFd(int fd) : fd_(fd) {}
    ~ScopedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// One exact lookup of the socket-diagnostics interface: the TCP socket whose local end is
// local and whose remote end is remote.
QueryResult queryTcpSocketOwner(const TcpEndpoint& local, const TcpEndpoint& remote,
                                uint32_t& uid) {
    ScopedFd netlink(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (netlink.get() < 0) return QueryResult::Unavailable;
    timeval timeout{1, 0};
    ::setsockopt(netlink.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    message.request.id.idiag_sport = htons(local.port);
    message.request.id.idiag_dport = htons(remote.port);
    message.request.id.idiag_src[0] = local.address;
    message.request.id.idiag_dst[0] = remote.address;
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(netlink.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) < 0)
        return QueryResult::Unavailable;

    alignas(nlmsghdr) char answer[8192];
    const ssize_t got = ::recv(netlink.get(), answer, sizeof answer, 0);
    if (got < 0) return QueryResult::Unavailable;
    const auto* reply = reinterpret_cast<const nlmsghdr*>(answer);
    size_t left = static_cast<size_t>(got);
    for (; NLMSG_OK(reply, left); reply = NLMSG_NEXT(reply, left)) {
        if (reply->nlmsg_type == NLMSG_ERROR) {
            const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(reply));
            if (reply->nlmsg_len < NLMSG_LENGTH(sizeof *error)) return QueryResult::Unavailable;
            return error->error == -ENOENT ? QueryResult::NotFound : QueryResult::Unavailable;
        }
        if (reply->nlmsg_type != SOCK_DIAG_BY_FAMILY) continue;
        if (reply->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return QueryResult::Unavailable;
        const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(reply));
        if (socket->idiag_state == TCP_TIME_WAIT) return QueryResult::NotFound;
        uid = socket->idiag_uid;
        return QueryResult::Found;
    }
    return QueryResult::Unavailable;
}

bool tableSocketOwner(const TcpEndpoint& local, const TcpEndpoint& remote, uint32_t& uid) {
    std::ifstream file(kTcpTable);
    if (!file) return false;
    std::ostringstream table;
    table << file.rdbuf();
    return findTcpSocketOwner(table.str(), local, remote, uid);
}

PeerOwner lookUpPeerOwner(int socketFd, OwnerLookup lookup) {
    TcpEndpoint local;
    TcpEndpoint remote;
    if (!socketEndpoints(socketFd, local, remote)) return PeerOwner::Unknown;
    uint32_t uid = 0;
    // The peer's own entry has the two end points the other way round.
    QueryResult result = QueryResult::Unavailable;
    if (lookup == OwnerLookup::KernelQuery) result = queryTcpSocketOwner(remote, local, uid);
    if (result == QueryResult::Unavailable)
        result = tableSocketOwner(remote, local, uid) ? QueryResult::Found : QueryResult::NotFound;
    if (result != QueryResult::Found) return PeerOwner::Unknown;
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

PeerOwner tcpPeerOwner(int socketFd) { return tcpPeerOwner(socketFd, OwnerLookup::KernelQuery); }

PeerOwner tcpPeerOwner(int socketFd, OwnerLookup lookup) {
    std::function<PeerOwner(int)> replacement;
    {
        std::lock_guard<std::mutex> lock(lookupMutex());
        replacement = lookupOverride();
    }
    return replacement ? replacement(socketFd) : lookUpPeerOwner(socketFd, lookup);
}

void setPeerOwnerLookup(std::function<PeerOwner(int socketFd)> lookup) {
    std::lock_guard<std::mutex> lock(lookupMutex());
    lookupOverride() = std::move(lookup);
}

void resetPeerOwnerLookup() { setPeerOwnerLookup(nullptr); }

}  // namespace win32
