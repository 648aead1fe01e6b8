#pragma once
// The service serves only processes of the user it runs for: a connection from any other
// local user is closed before a byte of it is read. The wire stays as it is; the check
// asks the system who owns the peer's end of the loopback connection.
#include <thrift/transport/PlatformSocket.h>

// True when the peer of the accepted connection runs as this process's user. An unknown
// owner (the peer is already gone, or not a loopback IPv4 peer) counts as another user.
// Refusals are logged. Thread-safe.
bool isSameUserPeer(THRIFT_SOCKET socket);
