/*
 * Maps handle-based file calls onto POSIX system calls. _lopen and _lcreat open a descriptor and
 * pass it to AdoptFileDescriptor, which files it with its path in one static table; the other
 * calls find that record by handle and work on its descriptor. The path is kept because FileFaults
 * picks its injected read, write and close faults by it. Failures leave their errno in the shared
 * lastError, which no successful call resets, so it means something only right after a failure.
 */
#include "winapi/kernel/FileHandles.h"

#include "winapi/kernel/FileFaults.h"
#include "winapi/base/HandleTable.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Dropping a record does not close its descriptor: AdoptFileDescriptor closes it when the table
// refuses the record, _lclose after taking the record out.
struct OpenFile {
    int descriptor = -1;
    std::string path;
};

HandleTable<OpenFile>& Files()
{
    static HandleTable<OpenFile> table;
    return table;
}

int lastError = 0;

HFILE Fail(int error)
{
    lastError = error;
    return HFILE_ERROR;
}

OpenFile* Find(HFILE file)
{
    // Checked before the cast: in a 16-bit HANDLE, 0x10001 would become 1 and reach another file.
    if (file <= 0 || file > 0xFFFF)
        return nullptr;
    return Files().Find(static_cast<HANDLE>(file));
}

// Only the two low bits choose the access: OF_READWRITE | OF_SHARE_DENY_NONE is 0x42, masked to 2,
// so O_RDWR. The value 3 opens for reading.
int AccessFlags(int mode)
{
    switch (mode & 0x3) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Writes everything, going on after partial writes; false on the first error.
bool WriteAll(int descriptor, const char* data, long long count)
{
    while (count > 0) {
        ssize_t n = ::write(descriptor, data, static_cast<size_t>(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            lastError = errno;
            return false;
        }
        data += n;
        count -= n;
    }
    return true;
}
}

HFILE AdoptFileDescriptor(int descriptor, std::string path)
{
    auto record = std::make_unique<OpenFile>();
    record->descriptor = descriptor;
    record->path = std::move(path);
    HANDLE h = Files().Add(std::move(record));
    if (h == 0) {
        ::close(descriptor);
        return Fail(EMFILE);
    }
    return h;
}

int FileDescriptorOf(HFILE file)
{
    OpenFile* f = Find(file);
    return f ? f->descriptor : -1;
}

int LastFileError() { return lastError; }

HFILE _lopen(LPCSTR path, int mode)
{
    if (!path)
        return Fail(ENOENT);
    int fd = ::open(path, AccessFlags(mode) | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    struct stat st {};
    // open() accepts a directory for reading, so the kind is tested on the descriptor just
    // obtained.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(EISDIR);
    }
    return AdoptFileDescriptor(fd, path);
}

HFILE _lcreat(LPCSTR path, int attribute)
{
    if (!path)
        return Fail(ENOENT);
    if (FileFaults::CreateFails(path))
        return Fail(EACCES);
    // The mode counts only for a file created here and is cut by the umask; an existing file keeps
    // its permissions.
    mode_t permissions = (attribute & ATTR_READONLY) ? 0444 : 0666;
    int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
    if (fd < 0)
        return Fail(errno);
    return AdoptFileDescriptor(fd, path);
}

LONG _lread(HFILE file, LPVOID buffer, UINT count)
{
    OpenFile* f = Find(file);
    if (!f)
        return Fail(EBADF);
    if (count > 0x7FFFFFFFu)
        return Fail(EINVAL);
    long long allowed = FileFaults::ReadableBytes(f->path, count);
    if (allowed < 0)
        return Fail(EIO);
    for (;;) {
        ssize_t n = ::read(f->descriptor, buffer, static_cast<std::size_t>(allowed));
        if (n >= 0)
            return static_cast<LONG>(n);
        if (errno != EINTR)
            return Fail(errno);
    }
}

LONG _lwrite(HFILE file, LPCVOID buffer, UINT count)
{
    OpenFile* f = Find(file);
    if (!f)
        return Fail(EBADF);
    if (count > 0x7FFFFFFFu)
        return Fail(EINVAL);
    long long allowed = FileFaults::WritableBytes(f->path, count);
    // With count 100 and 60 bytes allowed, 60 reach the file, then the shortfall is reported as
    // ENOSPC below.
    bool stored = WriteAll(f->descriptor, static_cast<const char*>(buffer), allowed);
    FileFaults::CountWritten(f->path, allowed);
    if (!stored)
        return HFILE_ERROR;
    if (allowed < count)
        return Fail(ENOSPC);
    return static_cast<LONG>(count);
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    OpenFile* f = Find(file);
    if (!f)
        return Fail(EBADF);
    int whence = origin == FILE_CURRENT_POS ? SEEK_CUR : origin == FILE_END_POS ? SEEK_END : SEEK_SET;
    off_t position = ::lseek(f->descriptor, offset, whence);
    if (position < 0)
        return Fail(errno);
    if (position > 0x7FFFFFFF)
        return Fail(EOVERFLOW);
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file)
{
    if (!Find(file))
        return Fail(EBADF);
    // The record leaves the table first, so the handle is dead even when close() or the injected
    // fault reports failure.
    std::unique_ptr<OpenFile> f = Files().Take(static_cast<HANDLE>(file));
    bool failed = ::close(f->descriptor) != 0;
    if (failed)
        lastError = errno;
    if (FileFaults::CloseFails(f->path)) {
        failed = true;
        lastError = EIO;
    }
    return failed ? HFILE_ERROR : 0;
}

BOOL CommitFile(HFILE file)
{
    OpenFile* f = Find(file);
    if (!f) {
        Fail(EBADF);
        return FALSE;
    }
    if (::fsync(f->descriptor) != 0) {
        Fail(errno);
        return FALSE;
    }
    return TRUE;
}
