/*
 * Reads and writes text files through one block buffer for input and one pending string for
 * output. Each open starts with Reset, which ends whatever was open and clears the error; after
 * that the first error blocks further reads and writes through Check. Output reaches the file when
 * the pending text fills a block, or at Commit or Close. A replacing file is written under a
 * temporary name, and Close alone moves it onto the target.
 */
#include "winapi/kernel/TextFile.h"

#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/FileServices.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBlockSize = 32000;

mode_t CurrentUmask()
{
    // umask can only be read by setting it, so the old value is put back at once.
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The file a replacement must take the place of: the target of a symbolic link, so that
// the link stays a link.
std::string ResolvedTarget(LPCSTR path)
{
    char resolved[PATH_MAX];
    // realpath fails for a target that does not exist yet; the path is then used as given.
    if (::realpath(path, resolved))
        return resolved;
    return path;
}

// The permissions the replacement gets: the original's, else those of a newly created file.
mode_t ReplacementMode(const std::string& target)
{
    struct stat st {};
    // The mask drops the file type bits and keeps the permissions. For a new file with umask 022
    // the result below is 0644.
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

// Forces the folder entry of a renamed file to the disk, so that the rename survives a crash.
void CommitFolderOf(const std::string& target)
{
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : target.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string ReplacementTemplate(const std::string& target)
{
    // The temporary file lies in the target's folder because a rename cannot cross file systems:
    // /data/a.ini gives /data/.a.ini.XXXXXX, whose X's mkostemp fills in.
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}
}

namespace {
bool commitReplacements = true;
}

void SetReplacementCommit(bool on) { commitReplacements = on; }

TextFile::TextFile() = default;

TextFile::~TextFile() { Reset(); }

void TextFile::Reset()
{
    // Close would put the unfinished file in the target's place, so this branch closes the handle
    // itself and deletes the file.
    if (!replacementPath_.empty()) {
        // An unfinished replacement is abandoned; the original stays.
        if (file_ != HFILE_ERROR)
            _lclose(file_);
        ::unlink(replacementPath_.c_str());
        replacementPath_.clear();
    } else if (IsOpen()) {
        Close();
    }
    mode_ = Mode::Closed;
    file_ = HFILE_ERROR;
    error_ = 0;
    lineCut_ = false;
    position_ = filled_ = 0;
    atEof_ = false;
    pending_.clear();
    permissionsOf_.clear();
}

void TextFile::SetError(int code)
{
    if (error_ == 0)
        error_ = code;
}

bool TextFile::Check(Mode wanted)
{
    // An earlier error is tested first, so a wrong-mode call cannot hide it.
    if (error_ != 0)
        return false;
    if (mode_ == wanted)
        return true;
    if (mode_ == Mode::Closed)
        SetError(IO_NOT_OPEN);
    else
        SetError(wanted == Mode::Reading ? IO_NOT_OPEN_FOR_INPUT : IO_NOT_OPEN_FOR_OUTPUT);
    return false;
}

bool TextFile::OpenRead(LPCSTR path)
{
    Reset();
    path_ = path ? path : "";
    file_ = _lopen(path, OF_READ);
    if (file_ == HFILE_ERROR) {
        SetError(DosErrorFromErrno(LastFileError()));
        return false;
    }
    mode_ = Mode::Reading;
    buffer_.resize(kBlockSize);
    return true;
}

bool TextFile::OpenForWriting(HFILE file, LPCSTR path, LineEnd lineEnd)
{
    if (file == HFILE_ERROR) {
        SetError(DosErrorFromErrno(LastFileError()));
        return false;
    }
    file_ = file;
    path_ = path;
    lineEnd_ = lineEnd;
    mode_ = Mode::Writing;
    return true;
}

bool TextFile::Create(LPCSTR path, LineEnd lineEnd)
{
    Reset();
    path_ = path ? path : "";
    return OpenForWriting(_lcreat(path, ATTR_NORMAL), path_.c_str(), lineEnd);
}

bool TextFile::CreateReplacing(LPCSTR path, LineEnd lineEnd)
{
    Reset();
    path_ = path ? path : "";
    if (path_.empty() || FileFaults::CreateFails(path_)) {
        SetError(path_.empty() ? DOS_FILE_NOT_FOUND : DOS_ACCESS_DENIED);
        return false;
    }
    std::string temporary = ReplacementTemplate(ResolvedTarget(path));
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(DosErrorFromErrno(errno));
        return false;
    }
    // Recorded before the descriptor is adopted, so that Reset deletes the temporary file even if
    // adopting fails.
    replacementPath_ = temporary;
    // Faults named after the target apply to the file that will become it.
    return OpenForWriting(AdoptFileDescriptor(fd, path_), path_.c_str(), lineEnd);
}

bool TextFile::OpenAppend(LPCSTR path, LineEnd lineEnd)
{
    Reset();
    path_ = path ? path : "";
    if (!OpenForWriting(_lopen(path, OF_WRITE), path_.c_str(), lineEnd))
        return false;
    if (_llseek(file_, 0, FILE_END_POS) == HFILE_ERROR)
        SetError(IO_WRITE_ERROR);
    return error_ == 0;
}

bool TextFile::Fill()
{
    // False means end of file or a read error; callers tell them apart by error_. Once a read has
    // given 0 bytes, no further read is tried.
    if (atEof_)
        return false;
    LONG n = _lread(file_, buffer_.data(), static_cast<UINT>(buffer_.size()));
    if (n < 0) {
        SetError(IO_READ_ERROR);
        return false;
    }
    position_ = 0;
    filled_ = static_cast<std::size_t>(n);
    atEof_ = n == 0;
    return n > 0;
}

bool TextFile::AtEnd()
{
    if (mode_ != Mode::Reading || error_ != 0)
        return true;
    // May read the next block, since the end shows only when a read gives nothing.
    return position_ >= filled_ && !Fill();
}

bool TextFile::ReadLine(std::string& line, std::size_t maxLength)
{
    line.clear();
    lineCut_ = false;
    // Keeps maxLength + 1 below from overflowing when the caller passes the largest size.
    maxLength = std::min(maxLength, line.max_size() - 1);
    if (!Check(Mode::Reading) || AtEnd())
        return false;
    std::size_t total = 0;  // bytes of the line before its LF
    bool lastWasCr = false;
    for (;;) {
        if (position_ >= filled_ && !Fill())
            break;  // end of file (or error) ends the last line
        const char* start = buffer_.data() + position_;
        std::size_t available = filled_ - position_;
        const void* lf = std::memchr(start, '\n', available);
        std::size_t length = lf ? static_cast<const char*>(lf) - start : available;
        // One byte beyond the limit is kept, so that a CR before the LF can be recognised.
        if (line.size() <= maxLength)
            line.append(start, std::min(length, maxLength + 1 - line.size()));
        // The flag is left alone when length is 0: if a block ends in CR and the next begins with
        // LF, the CR is still recognised.
        if (length > 0)
            lastWasCr = start[length - 1] == '\r';
        total += length;
        position_ += length;
        if (lf) {
            ++position_;
            // With maxLength 3, "abc" CR LF has total 4 and content 3, so it is not cut; "abcd" LF
            // has content 4 and is cut to "abc".
            std::size_t content = total - (lastWasCr ? 1 : 0);
            lineCut_ = content > maxLength;
            line.resize(std::min(content, maxLength));
            return true;
        }
    }
    if (error_ != 0)
        return false;
    // Without an LF, a final CR counts as part of the line.
    lineCut_ = total > maxLength;
    line.resize(std::min(total, maxLength));
    return true;
}

bool TextFile::Flush()
{
    if (pending_.empty())
        return true;
    LONG n = _lwrite(file_, pending_.data(), static_cast<UINT>(pending_.size()));
    pending_.clear();
    if (n < 0) {
        SetError(IO_WRITE_ERROR);
        return false;
    }
    return true;
}

bool TextFile::Write(std::string_view text)
{
    if (!Check(Mode::Writing))
        return false;
    pending_.append(text);
    // True may only mean that the text is pending; a failed write can first show in a later Write,
    // Commit or Close.
    return pending_.size() < kBlockSize || Flush();
}

bool TextFile::WriteLine(std::string_view text)
{
    return Write(text) && Write(lineEnd_ == LineEnd::CrLf ? std::string_view("\r\n") : std::string_view("\n"));
}

bool TextFile::Commit()
{
    if (!Check(Mode::Writing) || !Flush())
        return false;
    if (!CommitFile(file_)) {
        SetError(IO_WRITE_ERROR);
        return false;
    }
    return true;
}

bool TextFile::Close()
{
    if (mode_ == Mode::Closed) {
        SetError(IO_NOT_OPEN);
        return false;
    }
    bool writing = mode_ == Mode::Writing;
    // The order matters: contents are flushed and forced to the disk, the file is closed,
    // permissions are set, and only then is it renamed. After an earlier error the pending text is
    // not written.
    if (writing && error_ == 0) {
        Flush();
        if (!replacementPath_.empty() && error_ == 0 && commitReplacements)
            Commit();
    }
    if (_lclose(file_) != 0)
        SetError(writing ? IO_WRITE_ERROR : IO_READ_ERROR);
    file_ = HFILE_ERROR;
    mode_ = Mode::Closed;
    if (!replacementPath_.empty()) {
        std::string target = ResolvedTarget(path_.c_str());
        if (error_ == 0)
            ::chmod(replacementPath_.c_str(), ReplacementMode(permissionsOf_.empty() ? target : permissionsOf_));
        if (error_ == 0) {
            int result = FileFaults::RenameFails(path_, target)
                ? DOS_ACCESS_DENIED
                : DosRenameFile(replacementPath_.c_str(), target.c_str());
            if (result != DOS_OK)
                SetError(result);
            else if (commitReplacements)
                CommitFolderOf(target);
        }
        // Any error up to here, a failed close included, deletes the new file; the rename is tried
        // only when there was none.
        if (error_ != 0)
            ::unlink(replacementPath_.c_str());
        replacementPath_.clear();
    }
    return error_ == 0;
}
