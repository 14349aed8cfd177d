// The file, folder and search functions of the "kernel32" library, on the system layer's
// own file services so that paths, handles and injected faults behave alike on both sides
// of the bridge. There is one current folder and no drives; a path's short form is itself.
#include "winapi/win32/Kernel32Functions.h"

#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/kernel/Process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Kind = Kernel32Object::Kind;

// Records the error and passes the result through, so a failing path is one return; 0 is the
// default because several of these functions report failure that way.
DWORD Fail(DWORD error, DWORD result = 0)
{
    SetWin32LastError(error);
    return result;
}

// The DOS code itself becomes the last error; success leaves the last error as it was.
DWORD DosResult(int dosError)
{
    if (dosError == DOS_OK)
        return TRUE;
    return Fail(static_cast<DWORD>(dosError), FALSE);
}

// Windows wildcards: "*" any run, "?" one character; "*.*" matches every name.
bool WildcardMatch(const char* pattern, const char* name)
{
    // Also tested on each recursion, so "a*.*" matches "abc": once the "a" is consumed, the rest
    // of the pattern is "*.*".
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    if (*pattern == '\0')
        return *name == '\0';
    if (*pattern == '*')
        return WildcardMatch(pattern + 1, name) || (*name && WildcardMatch(pattern, name + 1));
    if (*name && (*pattern == '?' || *pattern == *name))
        return WildcardMatch(pattern + 1, name + 1);
    return false;
}

// Gives false and leaves data alone when the entry cannot be described: the name and its
// terminator do not fit cFileName, or the entry cannot be examined, for instance because it
// vanished since the folder was read.
bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATA& data)
{
    // An empty folder means the current one, and the root is special so that the path does not
    // begin with "//".
    std::string path = folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st {};
    WORD attributes = 0;
    if (name.size() >= sizeof data.cFileName || ::stat(path.c_str(), &st) != 0 ||
        DosGetFileAttributes(path.c_str(), attributes) != DOS_OK)
        return false;
    data = WIN32_FIND_DATA{};
    data.dwFileAttributes = attributes;
    data.ftCreationTime = FileTimeFromTimespec(st.st_ctim);
    data.ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
    data.ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
    // The size is split in halves: 5 GiB is 0x140000000, so the high half is 1 and the low half
    // 0x40000000.
    data.nFileSizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
    data.nFileSizeLow = static_cast<DWORD>(st.st_size);
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

// The matches of a search: an existing entry of exactly that name wins (on POSIX a name may
// hold "*" or "?"); otherwise the last component is a pattern over its folder.
std::vector<WIN32_FIND_DATA> Search(const std::string& pattern)
{
    std::vector<WIN32_FIND_DATA> found;
    std::size_t slash = pattern.rfind('/');
    std::string folder = slash == std::string::npos ? "" : (slash == 0 ? "/" : pattern.substr(0, slash));
    std::string last = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    WIN32_FIND_DATA data;
    if (last.empty())
        return found;
    if (FillFindData(folder, last, data)) {
        found.push_back(data);
        return found;
    }
    if (last.find_first_of("*?") == std::string::npos)
        return found;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return found;
    // Matches keep the order readdir gives them, and entries that FillFindData cannot describe are
    // skipped without failing the search.
    while (dirent* entry = ::readdir(dir))
        if (WildcardMatch(last.c_str(), entry->d_name) && FillFindData(folder, entry->d_name, data))
            found.push_back(data);
    ::closedir(dir);
    return found;
}

// Without write access the file is opened for reading, even when neither access bit is set. The
// default case serves OPEN_EXISTING, as CreateFileA has already refused values outside the range.
int OpenFlags(DWORD access, DWORD disposition)
{
    int flags = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case TRUNCATE_EXISTING:
        return flags | O_TRUNC;
    default:
        return flags;
    }
}

HFILE OpenKernelFile(LPCSTR path, int flags, mode_t mode)
{
    int fd = ::open(path, flags | O_CLOEXEC, mode);
    if (fd < 0) {
        FailWithErrno(errno, 0);
        return HFILE_ERROR;
    }
    struct stat st {};
    // POSIX lets a folder be opened for reading, so folders are turned away here, after the open.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        Fail(ERROR_ACCESS_DENIED);
        return HFILE_ERROR;
    }
    return AdoptFileDescriptor(fd, path);
}

// Copies through a new file beside the target that replaces it when complete.
bool CopyContents(LPCSTR from, LPCSTR to)
{
    HFILE source = _lopen(from, OF_READ);
    if (source == HFILE_ERROR)
        return FailWithErrno(LastFileError(), FALSE);
    struct stat st {};
    ::fstat(FileDescriptorOf(source), &st);
    // Beside the target, the new file is normally on the same file system, so a rename can put it
    // in place in one step.
    std::string temporary = std::string(to) + ".XXXXXX";
    // mkostemp writes the real name over the X characters, so temporary then names the created
    // file. An injected fault skips the creation.
    int fd = FileFaults::CreateFails(to) ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        _lclose(source);
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    }
    HFILE target = AdoptFileDescriptor(fd, to);
    std::vector<char> buffer(32000);
    LONG n = 0;
    bool ok = true;
    while (ok && (n = _lread(source, buffer.data(), static_cast<UINT>(buffer.size()))) > 0)
        ok = _lwrite(target, buffer.data(), static_cast<UINT>(n)) == n;
    // The loop also stops on a short write or a read error; only n == 0 with ok still set means
    // the end of the source was reached.
    ok = ok && n == 0;
    _lclose(source);
    // The close stands first in the expression so that the target is closed after a failure too,
    // and a failing close spoils the copy.
    ok = _lclose(target) == 0 && ok;
    // mkostemp creates the file with mode 0600, so the source's permission bits are put on before
    // the rename makes it visible under the target name.
    ok = ok && ::chmod(temporary.c_str(), st.st_mode & 07777) == 0 && DosRenameFile(temporary.c_str(), to) == DOS_OK;
    if (!ok) {
        ::unlink(temporary.c_str());
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    }
    return true;
}

DWORD CopyPathOut(const std::string& full, LPSTR buffer, DWORD size, LPSTR* filePart)
{
    DWORD length = CopyOut32(full, buffer, size);
    // Cleared first, so a path that does not fit, or the root "/", leaves no file part.
    if (filePart)
        *filePart = nullptr;
    if (length < size && filePart && full != "/")
        *filePart = buffer + full.rfind('/') + 1;
    return length;
}

// A given path replaces the default list, which is the program's folder, the current folder and
// then PATH.
std::vector<std::string> SearchFolders(LPCSTR path)
{
    std::vector<std::string> folders;
    std::string list;
    if (path) {
        list = path;
    } else {
        const std::string& program = ProgramPath();
        folders.push_back(program.substr(0, program.rfind('/')));
        folders.push_back(".");
        list = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    std::size_t start = 0;
    while (start <= list.size()) {
        // Both separators are accepted and empty items dropped: "a;;b" gives "a" and "b". The
        // final start is past the end, which stops the loop.
        std::size_t end = list.find_first_of(":;", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}

namespace Kernel32 {
// There being no drives, an existing folder counts as a fixed drive's root, and so does a missing
// root argument.
DWORD GetDriveTypeA(const Arg32* a)
{
    WORD attributes = 0;
    LPCSTR root = ArgS(a, 0);
    if (!root || (DosGetFileAttributes(root, attributes) == DOS_OK && (attributes & FA_DIRECTORY)))
        return DRIVE_FIXED;
    return DRIVE_NO_ROOT_DIR;
}

DWORD GetLogicalDriveStringsA(const Arg32* a)
{
    DWORD size = ArgU(a, 0);
    char* buffer = ArgP<char>(a, 1);
    // The list is "/" plus its terminator plus the empty string that ends the list, 3 bytes in
    // all; success counts 2, without the last terminator.
    if (!buffer || size < 3)
        return 3;
    std::memcpy(buffer, "/\0", 3);
    return 2;
}

DWORD GetTempPathA(const Arg32* a)
{
    std::string folder = TempFolder();
    if (folder.back() != '/')
        folder += '/';
    return CopyOut32(folder, ArgP<char>(a, 1), ArgU(a, 0));
}

DWORD SearchPathA(const Arg32* a)
{
    LPCSTR file = ArgS(a, 1), extension = ArgS(a, 2);
    if (!file || !*file)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string name = file;
    std::size_t slash = name.rfind('/');
    // Only the last component is searched for a dot: "dir.d/readme" with ".txt" becomes
    // "dir.d/readme.txt", while "readme.md" stays.
    if (extension && name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        name += extension;
    std::vector<std::string> candidates;
    if (name.find('/') != std::string::npos)
        candidates.push_back(name);
    else
        for (const std::string& folder : SearchFolders(ArgS(a, 0)))
            candidates.push_back(folder + "/" + name);
    for (const std::string& candidate : candidates)
        if (IsRegularFile(candidate))
            return CopyPathOut(DosFullPathName(candidate), ArgP<char>(a, 4), ArgU(a, 3), ArgP<LPSTR>(a, 5));
    return Fail(ERROR_FILE_NOT_FOUND);
}

DWORD GetFullPathNameA(const Arg32* a)
{
    LPCSTR path = ArgS(a, 0);
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string full = DosFullPathName(path);
    if (full.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    return CopyPathOut(full, ArgP<char>(a, 2), ArgU(a, 1), ArgP<LPSTR>(a, 3));
}

DWORD GetShortPathNameA(const Arg32* a)
{
    LPCSTR path = ArgS(a, 0);
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    return CopyOut32(path, ArgP<char>(a, 1), ArgU(a, 2));
}

// Runs the whole search at once and keeps the matches in the handle's object, so later changes to
// the folder do not show in FindNextFileA.
DWORD FindFirstFileA(const Arg32* a)
{
    LPCSTR pattern = ArgS(a, 0);
    auto* data = ArgP<WIN32_FIND_DATA>(a, 1);
    if (!pattern || !data)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE32);
    auto search = std::make_unique<Kernel32Object>(Kind::Search);
    search->found = Search(pattern);
    if (search->found.empty())
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE32);
    *data = search->found[0];
    search->next = 1;
    HANDLE32 h = AddKernel32Object(std::move(search));
    return h ? h : Fail(ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE32);
}

DWORD FindNextFileA(const Arg32* a)
{
    Kernel32Object* search = FindKernel32Object(ArgU(a, 0), Kind::Search);
    auto* data = ArgP<WIN32_FIND_DATA>(a, 1);
    if (!search || !data)
        return FALSE;
    // ERROR_NO_MORE_FILES is how a caller tells the normal end of the list from a failure.
    if (search->next >= search->found.size())
        return Fail(ERROR_NO_MORE_FILES, FALSE);
    *data = search->found[search->next++];
    return TRUE;
}

DWORD FindClose(const Arg32* a)
{
    // The kind is tested first, so a file handle passed here is refused and stays open.
    if (!FindKernel32Object(ArgU(a, 0), Kind::Search))
        return FALSE;
    return CloseKernel32Object(ArgU(a, 0));
}

DWORD GetCurrentDirectoryA(const Arg32* a)
{
    std::string folder;
    int error = DosGetCurrentFolder(folder);
    if (error != DOS_OK)
        return Fail(static_cast<DWORD>(error));
    return CopyOut32(folder, ArgP<char>(a, 1), ArgU(a, 0));
}

DWORD SetCurrentDirectoryA(const Arg32* a) { return DosResult(DosChangeFolder(ArgS(a, 0))); }

DWORD CreateFileA(const Arg32* a)
{
    LPCSTR path = ArgS(a, 0);
    DWORD access = ArgU(a, 1), disposition = ArgU(a, 4), attributes = ArgU(a, 5);
    if (!path || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE32);
    // Asked before the open, because creating the file would make the answer true.
    bool existed = DosFileExists(path);
    // TRUNCATE_EXISTING counts as creating here, so an injected create fault hits it too;
    // OPEN_ALWAYS counts only when the file is missing.
    bool creates = disposition != OPEN_EXISTING && !(disposition == OPEN_ALWAYS && existed);
    if (creates && FileFaults::CreateFails(path))
        return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE32);
    // The mode matters only for a file this call creates; a handle opened for writing can still
    // write to a new read-only one.
    mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    HFILE file = OpenKernelFile(path, OpenFlags(access, disposition), mode);
    if (file == HFILE_ERROR)
        return INVALID_HANDLE_VALUE32;
    auto object = std::make_unique<Kernel32Object>(Kind::File);
    object->file = file;
    HANDLE32 h = AddKernel32Object(std::move(object));
    if (!h)
        return Fail(ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE32);
    // The open has succeeded either way; ERROR_ALREADY_EXISTS only tells the caller that the file
    // was there before.
    SetWin32LastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                             : ERROR_SUCCESS);
    return h;
}

DWORD ReadFile(const Arg32* a)
{
    Kernel32Object* f = FindKernel32Object(ArgU(a, 0), Kind::File);
    auto* done = ArgP<DWORD>(a, 3);
    // The count is cleared before the handle is checked, so a failed call reports 0 bytes.
    if (done)
        *done = 0;
    if (!f)
        return FALSE;
    // Reading at the end of the file gives n == 0, which is success with a count of 0.
    LONG n = _lread(f->file, ArgP<void>(a, 1), ArgU(a, 2));
    if (n < 0)
        return FailWithErrno(LastFileError(), FALSE);
    if (done)
        *done = static_cast<DWORD>(n);
    return TRUE;
}

DWORD WriteFile(const Arg32* a)
{
    Kernel32Object* f = FindKernel32Object(ArgU(a, 0), Kind::File);
    auto* done = ArgP<DWORD>(a, 3);
    if (done)
        *done = 0;
    if (!f)
        return FALSE;
    LONG n = _lwrite(f->file, ArgP<const void>(a, 1), ArgU(a, 2));
    if (n < 0)
        return FailWithErrno(LastFileError(), FALSE);
    if (done)
        *done = static_cast<DWORD>(n);
    return TRUE;
}

DWORD SetFilePointer(const Arg32* a)
{
    Kernel32Object* f = FindKernel32Object(ArgU(a, 0), Kind::File);
    auto* high = ArgP<LONG>(a, 2);
    if (!f)
        return 0xFFFFFFFFu;
    // With a high half the low half is unsigned: high -1 and low 0xFFFFFFF6 make -10. Without one
    // the low value is signed by itself, so it can move backwards alone.
    std::int64_t offset = high ? (static_cast<std::int64_t>(*high) << 32) | ArgU(a, 1) : ArgI(a, 1);
    DWORD method = ArgU(a, 3);
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    off_t position = ::lseek(FileDescriptorOf(f->file), offset, whence);
    if (position < 0)
        return FailWithErrno(errno, 0xFFFFFFFFu);
    if (high)
        *high = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    // 0xFFFFFFFF can be the low half of a real position, so the cleared error lets the caller tell
    // it from a failure.
    SetWin32LastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(const Arg32* a)
{
    Kernel32Object* f = FindKernel32Object(ArgU(a, 0), Kind::File);
    struct stat st {};
    if (!f || ::fstat(FileDescriptorOf(f->file), &st) != 0)
        return 0xFFFFFFFFu;
    if (auto* high = ArgP<DWORD>(a, 1))
        *high = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size);
}

DWORD FlushFileBuffers(const Arg32* a)
{
    Kernel32Object* f = FindKernel32Object(ArgU(a, 0), Kind::File);
    return f && CommitFile(f->file) ? TRUE : FALSE;
}

DWORD CloseHandle(const Arg32* a)
{
    if (!CloseKernel32Object(ArgU(a, 0)))
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    return TRUE;
}

DWORD CopyFileA(const Arg32* a)
{
    LPCSTR from = ArgS(a, 0), to = ArgS(a, 1);
    if (!from || !to)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // The third argument forbids overwriting; when it is 0, CopyContents replaces an existing
    // target by a rename.
    if (ArgU(a, 2) && DosFileExists(to))
        return Fail(ERROR_FILE_EXISTS, FALSE);
    return CopyContents(from, to) ? TRUE : FALSE;
}

// Replaces an existing target in one step (as MoveFileEx with MOVEFILE_REPLACE_EXISTING
// would): a failed move never leaves the target deleted.
DWORD MoveFileA(const Arg32* a) { return DosResult(DosRenameFile(ArgS(a, 0), ArgS(a, 1))); }

DWORD CreateDirectoryA(const Arg32* a)
{
    LPCSTR path = ArgS(a, 0);
    // mkdir is not called for a null path, so errno would be left from an earlier call; EINVAL is
    // used instead.
    if (!path || ::mkdir(path, 0777) != 0)
        return FailWithErrno(path ? errno : EINVAL, FALSE);
    return TRUE;
}

DWORD RemoveDirectoryA(const Arg32* a)
{
    LPCSTR path = ArgS(a, 0);
    if (!path || ::rmdir(path) != 0)
        return FailWithErrno(path ? errno : EINVAL, FALSE);
    return TRUE;
}

DWORD SetFileAttributesA(const Arg32* a)
{
    return DosResult(DosSetFileAttributes(ArgS(a, 0), static_cast<WORD>(ArgU(a, 1) & 0xFF)));
}

DWORD GetFileAttributesA(const Arg32* a)
{
    WORD attributes = 0;
    int error = DosGetFileAttributes(ArgS(a, 0), attributes);
    // 0 may be a valid set of attributes, so failure has its own value.
    if (error != DOS_OK)
        return Fail(static_cast<DWORD>(error), INVALID_FILE_ATTRIBUTES);
    return attributes;
}

DWORD DeleteFileA(const Arg32* a) { return DosResult(DosDeleteFile(ArgS(a, 0))); }
}
