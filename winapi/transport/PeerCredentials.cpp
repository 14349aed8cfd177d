/*
 * Gets a socket peer's identity from the kernel and compares its user with ours.
 */
#include "winapi/transport/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

std::optional<PeerCredentials> ReadPeerCredentials(int socket)
{
    ucred cred{};
    socklen_t length = sizeof cred;
    // An answer of another length counts as failure, so partly filled credentials are not
    // returned.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return std::nullopt;
    return PeerCredentials{cred.pid, cred.uid, cred.gid};
}

bool IsPeerAllowed(const PeerCredentials& peer) { return peer.Uid == ::geteuid(); }
