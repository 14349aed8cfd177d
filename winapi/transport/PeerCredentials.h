// Who is at the other end of a local socket, and whether we talk to them: only processes
// of our own user may, since a peer's messages can run macros, open files and start programs.
#pragma once

#include <optional>
#include <sys/types.h>

struct PeerCredentials {
    pid_t Pid = 0;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

// The kernel's record of the peer (SO_PEERCRED); nullopt when the socket does not tell.
std::optional<PeerCredentials> ReadPeerCredentials(int socket);

// True only for a peer with our effective user id.
bool IsPeerAllowed(const PeerCredentials& peer);
