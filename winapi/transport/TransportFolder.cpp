/*
 * Finds or creates the per-user socket folder and builds the socket names used inside it.
 * EnsureTransportFolder takes the base directory from the environment or falls back to /tmp, and
 * returns the path only after MakePrivateFolder has checked it. InstanceSocketName needs the
 * length of that path, because folder, slash and name share the room of one socket address.
 */
#include "winapi/transport/TransportFolder.h"

#include "winapi/base/Text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A folder that only its owner can reach, or nothing: a folder of another user, or one
// others may write to or list, would let them plant or watch sockets.
bool MakePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    // lstat does not follow a symbolic link, so a link under this name fails the directory test. A
    // folder that already existed gets here through EEXIST.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

bool UsableRuntimeFolder(const char* dir)
{
    if (!dir || dir[0] != '/')
        return false;
    struct stat st;
    return ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : text) {
        // Without the cast, bytes from 0x80 on could be sign-extended and change the upper bits
        // too.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

bool KeptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}

std::optional<std::string> EnsureTransportFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = UsableRuntimeFolder(runtime) ? std::string(runtime) + "/tarnel"
                                                    : "/tmp/tarnel-" + std::to_string(::geteuid());
    if (!MakePrivateFolder(path))
        return std::nullopt;
    return path;
}

std::string ProcessSocketName(unsigned pid) { return "p-" + std::to_string(pid); }

std::size_t MaxSocketPath() { return sizeof(sockaddr_un::sun_path) - 1; }

std::string InstanceSocketName(std::string_view title, std::size_t folderLength)
{
    std::string folded(title);
    AnsiUpperBuff(folded.data(), static_cast<UINT>(folded.size()));
    std::string name = "i-";
    for (unsigned char c : folded) {
        if (KeptAsIs(c)) {
            name.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            name += hex;
        }
    }
    std::size_t room = MaxSocketPath() > folderLength + 1 ? MaxSocketPath() - folderLength - 1 : 0;
    if (name.size() <= room)
        return name;
    char hash[20];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(folded)));
    // The hash part takes 17 characters, "~" and 16 hex digits. With room 85, 68 characters of the
    // name stay, and the loop below steps back to 67 or 66 if the cut would split a %XX.
    std::size_t keep = room > 2 + 17 ? room - 17 : 2;
    // Never cut an escape in two.
    while (keep > 2 && name.size() > keep && (name[keep - 1] == '%' || name[keep - 2] == '%'))
        --keep;
    return name.substr(0, keep) + hash;
}
