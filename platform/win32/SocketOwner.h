#pragma once
// Who holds the other end of a local TCP connection. Windows asks the TCP table for the
// owning process; on Linux the kernel's TCP table lists every IPv4 socket of the network
// namespace with its owner's uid, so the peer of a loopback connection is the entry whose
// local and remote addresses are this socket's remote and local ones. That entry is asked
// for directly through the socket-diagnostics netlink query (one hash lookup); where the
// kernel lacks it, the text table /proc/net/tcp is searched instead (which walks every
// bucket of the table and costs milliseconds on a machine with a large one).
//
// Thread-safe. The lookup only reads the table; it never reads from the socket.
#include <cstdint>
#include <functional>
#include <string>

namespace win32 {

enum class PeerOwner {
    SameUser,   // the peer socket belongs to this process's effective user
    OtherUser,  // it belongs to another user
    Unknown,    // not a connected IPv4 socket, or no entry for the peer (it is gone)
};

// One IPv4 end point as the table writes it: the address word as stored in memory and the
// port in host order.
struct TcpEndpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

// The owner of the peer of a connected TCP socket.
PeerOwner tcpPeerOwner(int socketFd);

enum class OwnerLookup {
    KernelQuery,  // netlink, falling back to the text table when the kernel lacks it
    TextTable,    // /proc/net/tcp only
};

// The owner of the peer of a connected TCP socket.
PeerOwner tcpPeerOwner(int socketFd, OwnerLookup lookup);

// The uid of the table entry with exactly these local and remote end points, skipping
// TIME_WAIT remnants (which the kernel lists as root's). False when there is none. The
// text is the content of /proc/net/tcp.
bool findTcpSocketOwner(const std::string& table, const TcpEndpoint& local,
                        const TcpEndpoint& remote, uint32_t& uid);

// Test hook: replaces the lookup of tcpPeerOwner until resetPeerOwnerLookup.
void setPeerOwnerLookup(std::function<PeerOwner(int socketFd)> lookup);
void resetPeerOwnerLookup();

}  // namespace win32
