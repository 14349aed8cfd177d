// A text file read or written line by line, as the program reads and writes its
// initialization file, data file, run log, macro and Interface files and reports. The
// object owns its open file. Lines are byte strings: NUL bytes and CR bytes inside a line
// are kept; reading accepts CR LF and LF line ends and a last line without one; writing
// ends lines with CR LF unless told LF.
// The first error sticks, as in a Pascal runtime with I/O checks off: later operations do
// nothing and IOResult() gives the code until the file is opened again.
#pragma once

#include "winapi/base/Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// I/O result codes besides the DOS errors of FileServices.h.
constexpr int IO_READ_ERROR = 100;
constexpr int IO_WRITE_ERROR = 101;
constexpr int IO_NOT_OPEN = 103;
constexpr int IO_NOT_OPEN_FOR_INPUT = 104;
constexpr int IO_NOT_OPEN_FOR_OUTPUT = 105;

// Whether a replacement is forced to the disk (file and folder) before it takes the target's
// place; on by default. Benchmarks turn it off to measure the program's own cost.
void SetReplacementCommit(bool on);

class TextFile {
public:
    enum class LineEnd { CrLf, Lf };
    static constexpr std::size_t kDefaultMaxLine = 65536;

    TextFile();
    // Closes the file; a replacement that was not closed is abandoned and the original kept.
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Each returns true on success; on failure IOResult() tells why.
    bool OpenRead(LPCSTR path);
    // Creates the file or truncates it.
    bool Create(LPCSTR path, LineEnd lineEnd = LineEnd::CrLf);
    // Writes a new file beside `path` that replaces it in one step when Close succeeds;
    // until then, and whenever anything fails, the original stays untouched. The new file
    // gets the original's permissions.
    bool CreateReplacing(LPCSTR path, LineEnd lineEnd = LineEnd::CrLf);
    // While replacing: the new file gets the permissions of `path` instead of the target's
    // (a copy keeps those of the file it copies).
    void TakePermissionsOf(LPCSTR path) { permissionsOf_ = path ? path : ""; }
    // Opens an existing file for writing at its end.
    bool OpenAppend(LPCSTR path, LineEnd lineEnd = LineEnd::CrLf);

    // Reads the next line without its line end; false at the end of the file or on an error.
    // A line longer than maxLength gives its first maxLength bytes and the rest is skipped;
    // LineWasCut() then tells so.
    bool ReadLine(std::string& line, std::size_t maxLength = kDefaultMaxLine);
    bool LineWasCut() const { return lineCut_; }
    // No further line can be read (end of file, or an error).
    bool AtEnd();

    bool Write(std::string_view text);
    // The text followed by the line end.
    bool WriteLine(std::string_view text = {});
    // Forces what was written to the disk.
    bool Commit();

    // True when the file closed and no error happened since it was opened.
    bool Close();

    bool IsOpen() const { return mode_ != Mode::Closed; }
    int IOResult() const { return error_; }
    const std::string& Path() const { return path_; }

private:
    enum class Mode { Closed, Reading, Writing };

    bool OpenForWriting(HFILE file, LPCSTR path, LineEnd lineEnd);
    bool Fill();
    bool Flush();
    bool Check(Mode wanted);
    void SetError(int code);
    void Reset();

    Mode mode_ = Mode::Closed;
    HFILE file_ = HFILE_ERROR;
    std::string path_;
    std::string replacementPath_;  // the new file while replacing, else empty
    std::string permissionsOf_;    // the file whose permissions the replacement takes, if not the target
    LineEnd lineEnd_ = LineEnd::CrLf;
    int error_ = 0;
    bool lineCut_ = false;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool atEof_ = false;
    std::string pending_;
};
