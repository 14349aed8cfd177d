/*
 * Wraps POSIX path and file calls so that they answer with DOS error codes, attribute bits and
 * packed times. System errors are translated by DosErrorFromErrno, file times by PackDosDateTime.
 * DosFullPathName splits a path into components, lets ResolveParent ask the file system where ".."
 * leads, and joins the result again. GetTempFileName builds on CreateTempFile, which takes its
 * folder from TempFolder. The code keeps no variables of its own between calls; it depends on the
 * process's current folder and environment.
 */
#include "winapi/kernel/FileServices.h"

#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/FileHandles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
int AttributesOf(LPCSTR path, const struct stat& st)
{
    WORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes = FA_DIRECTORY;
    else if (S_ISREG(st.st_mode))
        attributes = FA_ARCHIVE;
    else
        attributes = FA_DEVICE;
    // access() alone would call everything writable for root; a file without any write
    // permission is read-only by intent.
    if (::access(path, W_OK) != 0 || (st.st_mode & 0222) == 0)
        attributes |= FA_READONLY;
    return attributes;
}

constexpr DWORD kFirstDosStamp = (0x21u << 16);  // 1980-01-01 00:00:00
// The date is 127 << 9 | 12 << 5 | 31, the time 23 << 11 | 59 << 5 | 29.
constexpr DWORD kLastDosStamp = (0xFF9Fu << 16) | 0xBF7Du;  // 2107-12-31 23:59:58

DWORD PackStat(const struct stat& st) { return PackDosDateTime(st.st_mtim.tv_sec); }

// The components of a path, empty ones and "." dropped.
void SplitInto(std::vector<std::string>& parts, std::string_view path)
{
    // "a//./b/" yields "a" and "b"; ".." is kept for the caller to resolve.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
}

std::string JoinComponents(const std::vector<std::string>& parts)
{
    std::string path;
    for (const std::string& part : parts) {
        path += '/';
        path += part;
    }
    return path.empty() ? "/" : path;
}

// Takes the ".." that follows parts the way the kernel does: it leads to the parent of the
// folder that parts name once their symbolic links are followed, which is another folder
// than the one a textual cut would give when a link lies among them. False when parts name
// no folder (missing, a file, or not searchable): the kernel finds nothing behind them.
bool ResolveParent(std::vector<std::string>& parts)
{
    if (parts.empty())
        return true;  // "/.." is "/"
    char resolved[PATH_MAX];
    struct stat st {};
    if (!::realpath(JoinComponents(parts).c_str(), resolved) || ::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The resolved path replaces all parts, since a link may lead anywhere: with /proj/link
    // pointing to /data/set, the parts become data, set and then just data. On the failure above
    // they stay untouched.
    parts.clear();
    SplitInto(parts, resolved);
    if (!parts.empty())
        parts.pop_back();
    return true;
}

UINT UniqueNumberOf(const std::string& path)
{
    unsigned hash = 2166136261u;
    for (char c : path)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The remainder is 0 to 0xFFFE, so the result is 1 to 0xFFFF and never 0, which
    // GetTempFileName returns for failure. Two paths may share a number.
    return hash % 0xFFFFu + 1;
}

bool IsFolder(const char* path)
{
    struct stat st {};
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
}

int DosErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return DOS_OK;
    case ENOENT:
        return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOS_TOO_MANY_OPEN_FILES;
    case EXDEV:
        return DOS_NOT_SAME_DEVICE;
    case EEXIST:
        return DOS_FILE_EXISTS;
    default:
        return DOS_ACCESS_DENIED;
    }
}

int DosGetFileAttributes(LPCSTR path, WORD& attributes)
{
    struct stat st {};
    // A null path never reaches stat(), so errno would be left from some earlier call; ENOENT
    // stands in for it.
    if (!path || ::stat(path, &st) != 0)
        return DosErrorFromErrno(path ? errno : ENOENT);
    attributes = static_cast<WORD>(AttributesOf(path, st));
    return DOS_OK;
}

int DosSetFileAttributes(LPCSTR path, WORD attributes)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return DosErrorFromErrno(path ? errno : ENOENT);
    mode_t mode = st.st_mode & 07777;
    // Not symmetric: 0666 made read-only is 0444, and clearing the bit then gives 0644, as only
    // the owner's write bit returns.
    mode = (attributes & FA_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    if (::chmod(path, mode) != 0)
        return DosErrorFromErrno(errno);
    return DOS_OK;
}

int DosDeleteFile(LPCSTR path)
{
    if (!path || ::unlink(path) != 0)
        return DosErrorFromErrno(path ? errno : ENOENT);
    return DOS_OK;
}

int DosRenameFile(LPCSTR from, LPCSTR to)
{
    if (!from || !to)
        return DOS_FILE_NOT_FOUND;
    if (FileFaults::RenameFails(from, to))
        return DOS_ACCESS_DENIED;
    if (::rename(from, to) != 0)
        return DosErrorFromErrno(errno);
    return DOS_OK;
}

bool DosFileExists(LPCSTR path)
{
    struct stat st {};
    return path && *path && ::stat(path, &st) == 0;
}

DWORD PackDosDateTime(std::time_t time)
{
    struct tm local {};
    // tm_year counts from 1900, so 80 is 1980 and 207 is 2107, the last year that fits in 7 bits.
    if (!::localtime_r(&time, &local) || local.tm_year < 80)
        return kFirstDosStamp;
    if (local.tm_year > 207)
        return kLastDosStamp;
    // 2024-03-15 14:30:45 gives date 0x586F and clock 0x73D6; the halved seconds, 22, read back as
    // 44.
    DWORD date = static_cast<DWORD>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    DWORD clock = static_cast<DWORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return (date << 16) | clock;
}

std::time_t UnpackDosDateTime(DWORD packed)
{
    struct tm local {};
    WORD date = HIWORD(packed), clock = LOWORD(packed);
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = ((date >> 5) & 0xF) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = clock >> 11;
    local.tm_min = (clock >> 5) & 0x3F;
    local.tm_sec = (clock & 0x1F) * 2;
    // -1 lets mktime() decide whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    return ::mktime(&local);
}

int DosGetFileTime(LPCSTR path, DWORD& packed)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return DosErrorFromErrno(path ? errno : ENOENT);
    packed = PackStat(st);
    return DOS_OK;
}

FileStamp DosGetFileStamp(LPCSTR path)
{
    FileStamp stamp;
    struct stat st {};
    // Two stamps of a missing path compare equal, while a file that appears or vanishes changes
    // Exists.
    if (!path || ::stat(path, &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Seconds = st.st_mtim.tv_sec;
    stamp.Nanoseconds = st.st_mtim.tv_nsec;
    stamp.Size = st.st_size;
    return stamp;
}

int DosGetOpenFileTime(HFILE file, DWORD& packed)
{
    struct stat st {};
    int fd = FileDescriptorOf(file);
    if (fd < 0)
        return DOS_INVALID_HANDLE;
    if (::fstat(fd, &st) != 0)
        return DosErrorFromErrno(errno);
    packed = PackStat(st);
    return DOS_OK;
}

int DosGetCurrentFolder(std::string& folder)
{
    std::vector<char> buffer(256);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return DosErrorFromErrno(errno);
        buffer.resize(buffer.size() * 2);
    }
    folder = buffer.data();
    return DOS_OK;
}

int DosChangeFolder(LPCSTR path)
{
    if (!path || !*path)
        return DOS_PATH_NOT_FOUND;
    // A missing target is a folder here, so ENOENT gives path not found rather than file not
    // found.
    if (::chdir(path) != 0)
        return errno == ENOENT ? DOS_PATH_NOT_FOUND : DosErrorFromErrno(errno);
    return DOS_OK;
}

std::string DosFullPathName(std::string_view path)
{
    std::string base;
    // The current folder is read only for a relative path, so an absolute one works even when that
    // folder is gone.
    if (path.empty() || path.front() != '/') {
        if (DosGetCurrentFolder(base) != DOS_OK)
            return {};
    }
    std::vector<std::string> components;
    SplitInto(components, base);
    SplitInto(components, path);
    std::vector<std::string> parts;
    bool unresolved = false;  // a ".." stood behind what is no folder: the rest stays as written
    for (std::string& component : components) {
        // After the first ".." that cannot be resolved, ResolveParent is not called again and
        // later ones are kept too: "/missing/../x" comes out unchanged.
        if (component == ".." && !unresolved && ResolveParent(parts))
            continue;
        // Must run before the move below, which may empty component.
        unresolved = unresolved || component == "..";
        parts.push_back(std::move(component));
    }
    std::string full = JoinComponents(parts);
    // A trailing "/" says the path must be a folder; it stays.
    if (full.size() > 1 && !path.empty() && path.back() == '/')
        full += '/';
    return full;
}

std::string TempFolder()
{
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (IsFolder(value))
            return value;
    }
    return "/tmp";
}

std::string CreateTempFile(std::string_view prefix)
{
    std::string name(prefix.substr(0, 3));
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::string path = TempFolder();
    if (path.back() != '/')
        path += '/';
    path += name + "XXXXXX";
    // mkostemp() writes the chosen letters over the six X in place and creates the file
    // exclusively; the descriptor is dropped because callers get the name.
    int fd = ::mkostemp(path.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0)
        return {};
    ::close(fd);
    // The name is known only now, so an injected fault has to remove the file again.
    if (FileFaults::CreateFails(path)) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

UINT GetTempFileName(LPCSTR prefix, UINT, LPSTR out, UINT outSize)
{
    std::string path = CreateTempFile(prefix ? prefix : "");
    if (path.empty())
        return 0;
    // Equal sizes fail too, as the NUL needs a byte: /tmp/abc plus six letters is 14 characters
    // and needs outSize 15.
    if (!out || path.size() >= outSize) {
        ::unlink(path.c_str());
        return 0;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return UniqueNumberOf(path);
}
