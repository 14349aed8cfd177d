// Where the local sockets of this user's Tarnel processes live, and their names:
// $XDG_RUNTIME_DIR/tarnel (or /tmp/tarnel-<uid> without a usable runtime folder), a folder
// of mode 0700 owned by the user. Each listening process has "p-<pid>"; a running instance
// is also found under "i-" and its escaped title.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder's path, created if need be; nullopt when it cannot be made safe (not a folder,
// a symbolic link, another owner).
std::optional<std::string> EnsureTransportFolder();

// The socket name of a process.
std::string ProcessSocketName(unsigned pid);

// The socket name of an instance title: "i-" and the title folded to upper case by the fixed
// cp1252 tables, every byte outside A-Z, a-z, 0-9, "-" and "_" written as %XX, so that no "/",
// "." or ".." can appear. A name that would not fit in a socket address beside the folder
// ends in "~" and a hash of the whole folded title instead; the title itself travels in the
// greeting, so a shortened name never makes two titles match.
std::string InstanceSocketName(std::string_view title, std::size_t folderLength);

// The longest socket path the system takes.
std::size_t MaxSocketPath();
