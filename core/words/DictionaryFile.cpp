/*
 * Moves word lists between text files and a WordList. Reading feeds fixed-size blocks to an
 * EntryReader, which joins entries split between blocks and appends the finished ones; loading
 * then rebuilds the indexes and checks the order. Writing builds the whole file anew through
 * WriteOnce and repeats that for as long as the user answers Retry. Both directions expand and
 * place the name first, so a dictionary may be read from one path and written to another.
 */
#include "core/words/DictionaryFile.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/ParameterExpansion.h"
#include "core/services/ProgressCount.h"
#include "core/startup/StartupSwitches.h"
#include "core/text/StringUtils.h"
#include "core/words/DictionaryPaths.h"
#include "platform/ApiWrappers.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/user/MessageBox.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr LPCSTR WordsText = "Words";
constexpr std::size_t LongestEntry = 254;  // an entry of 255 or more characters is skipped
constexpr std::size_t WriteLimit = 31998;

std::string Expanded(LPCSTR fileName)
{
    if (!fileName)
        return std::string();
    // Without a frame, or when it does not expand the name, the name is used as it is.
    LPSTR expanded = ExpandParameters(fileName);
    std::string name = expanded ? expanded : fileName;
    // name already holds its own copy of the text, so the expanded string can go.
    FreeStr(expanded);
    return name;
}

bool IsComment(LPCSTR text) { return text && text[0] == '%'; }

// Collects entries across the blocks of a file: the part of an entry that reaches the end of
// a block waits for the next one.
class EntryReader {
public:
    explicit EntryReader(WordList& list) : list_(list) {}

    // An entry ends only at a character below the blank. With "wor" at the end of one block and
    // "d\n" at the start of the next, the first call takes "wor" and leaves inEntry_ set; the
    // second skips no blanks, appends "d" and ends the entry.
    void Block(const char* data, std::size_t size)
    {
        std::size_t pos = 0;
        while (pos < size) {
            if (!inEntry_) {
                while (pos < size && static_cast<unsigned char>(data[pos]) <= ' ')
                    ++pos;
                if (pos == size)
                    return;
                inEntry_ = true;
            }
            std::size_t start = pos;
            // Blanks pass this test, so an entry may contain them: "a b" is one entry.
            while (pos < size && static_cast<unsigned char>(data[pos]) >= ' ')
                ++pos;
            Take(data + start, pos - start);
            if (pos < size)
                EndEntry();
        }
    }

    // The file ended: an entry without a line end is stored like any other.
    // A read that failed drops the entry it was in: its end may not have been read.
    void Finish(bool readWhole)
    {
        if (inEntry_ && readWhole)
            EndEntry();
        ShowProgressCount(words_, WordsText);
    }

    bool Failed() const { return failed_; }

private:
    void Take(const char* text, std::size_t length)
    {
        // Only a little more than the longest entry is kept; what does not fit makes the
        // entry too long unless it is blanks, which are dropped at its end anyway.
        std::size_t room = LongestEntry + 1 - std::min(pending_.size(), LongestEntry + 1);
        std::size_t kept = std::min(length, room);
        pending_.append(text, kept);
        // Looks only at the part that did not fit. 254 letters followed by 300 blanks keep one
        // blank in pending_ and stay valid, since EndEntry trims it; a letter after those blanks
        // makes the entry too long.
        for (std::size_t k = kept; k < length && !overlong_; ++k)
            overlong_ = text[k] != ' ';
    }

    void EndEntry()
    {
        while (!pending_.empty() && pending_.back() == ' ')
            pending_.pop_back();
        // The size test catches an entry of exactly 255 characters, which fits in pending_ without
        // setting overlong_.
        if (!overlong_ && pending_.size() <= LongestEntry && !pending_.empty()) {
            // A refused entry sets failed_, which stops the read loop in ReadDictionaryFile.
            // Comments are stored but not counted, and ++words_ stands before the ProgressLabel
            // test so that the count stays right without a label.
            if (!list_.Append(pending_))
                failed_ = true;
            else if (pending_[0] != '%' && ++words_ % 1000 == 0 && ProgressLabel)
                ShowProgressCount(words_, WordsText);
        }
        pending_.clear();
        overlong_ = false;
        inEntry_ = false;
    }

    WordList& list_;
    std::string pending_;
    // Stays set between Block calls while an entry is unfinished, so blanks at the start of the
    // next block are kept as part of it.
    bool inEntry_ = false;
    bool overlong_ = false;
    // Not reset by EndEntry: one refused entry makes the whole read fail.
    bool failed_ = false;
    LONG words_ = 0;
};

enum class WriteFailure { None, Create, Write };

WriteFailure WriteOnce(const std::string& path, const WordList& list)
{
    TextFile file;
    if (!file.CreateReplacing(path.c_str(), TextFile::LineEnd::Lf))
        return WriteFailure::Create;
    std::string buffer;
    buffer.reserve(DictionaryBlockSize);
    bool ok = true;
    LONG written = 0;
    for (LONG i = 0; i < list.Count() && ok; ++i) {
        LPCSTR text = list.Get(i);
        if (!text)
            continue;
        std::size_t length = std::strlen(text);
        // Flushes before the entry and its LF would pass the limit: with 31990 bytes waiting, a
        // word of 10 needs 32001, so the buffer is written first and the word starts the next one.
        if (buffer.size() + length + 1 > WriteLimit) {
            ok = file.Write(buffer);
            buffer.clear();
        }
        buffer.append(text, length);
        buffer.push_back('\n');
        if (++written % 1000 == 0 && ProgressLabel)
            ShowProgressCount(written, WordsText);
    }
    // After a failed write the rest is not attempted, because ok is tested first.
    ok = ok && (buffer.empty() || file.Write(buffer));
    ShowProgressCount(written, WordsText);
    // Closing syncs the new file and renames it over the old one; until then the old file
    // is untouched, and any failure, a short write or a failed close included, abandons it.
    bool closed = file.Close();
    return ok && closed ? WriteFailure::None : WriteFailure::Write;
}

std::string FailureText(WriteFailure failure, const std::string& path)
{
    if (failure == WriteFailure::Create)
        return "Can not open the Dictionary for writing: \r\n   \"" + path + "\"";
    return "Cannot write in the Dictionary: \r\n   \"" + path +
           "\"\r\nMake sure that there is enough space on your device.";
}

void ReportOutOfOrder(const std::string& path, const WordList& list, LONG wrong)
{
    std::string text = "The Dictionary is not in dictionary order: \r\n   \"" + path +
                       "\"\r\nWords in it may not be found. Sort it in the Dictionary Manager.";
    ShowWarning(text.c_str());
    LPCSTR entry = list.Get(wrong);
    // wrong counts from 0, the log from 1.
    WriteRunLogLine("Dictionary not in dictionary order: " + path + " (entry " + std::to_string(wrong + 1) +
                    ": \"" + (entry ? entry : "") + "\")");
}
}

std::string DictionaryFileToRead(LPCSTR fileName) { return DictionaryReadPath(Expanded(fileName)); }
std::string DictionaryFileToWrite(LPCSTR fileName) { return DictionaryWritePath(Expanded(fileName)); }

bool ReadDictionaryFile(LPCSTR fileName, WordList& list)
{
    std::string path = DictionaryFileToRead(fileName);
    if (path.empty())
        return false;
    LONG file = ApiLOpen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return false;
    std::vector<char> block(DictionaryBlockSize);
    EntryReader reader(list);
    LONG n = 0;
    // Failed() is tested before the next read, so after a refused entry n still holds the size of
    // the last good block. That is why the result below checks both: n is 0 at the end of the file
    // and negative after a read error.
    while (!reader.Failed() && (n = ApiLRead(file, block.data(), static_cast<LONG>(block.size()))) > 0)
        reader.Block(block.data(), static_cast<std::size_t>(n));
    reader.Finish(n >= 0);
    ApiLClose(file);
    return n >= 0 && !reader.Failed();
}

bool LoadDictionary(LPCSTR fileName, WordList& list)
{
    bool read = ReadDictionaryFile(fileName, list);
    // Done even after a failed read, because the list may already hold the entries that came
    // before the failure.
    list.RebuildIndexes();
    LONG wrong = 0;
    if (list.Count() > 0 && !IsInDictionaryOrder(list, &wrong))
        ReportOutOfOrder(DictionaryFileToRead(fileName), list, wrong);
    return read;
}

bool WriteDictionary(LPCSTR fileName, const WordList& list, bool* written)
{
    // Cleared before the first attempt, so each way out except a complete write reports false.
    if (written)
        *written = false;
    std::string path = DictionaryFileToWrite(fileName);
    for (;;) {
        WriteFailure failure = WriteOnce(path, list);
        if (failure == WriteFailure::None) {
            if (written)
                *written = true;
            return true;
        }
        std::string text = FailureText(failure, path);
        // The frame's handle is used only while the frame is alive; otherwise the box has no
        // owner.
        HWND owner = FrameAlive ? FrameHandle : 0;
        int answer = RunMessageBox(owner, text.c_str(), CaptionWarning, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
        if (answer == IDRETRY)
            continue;
        // Ignore returns true although nothing was written; only `written` tells the two cases
        // apart.
        return answer != IDABORT;
    }
}

bool IsInDictionaryOrder(const WordList& list, LONG* firstWrong)
{
    LONG count = list.Count();
    // Limited to the list's size, so a larger comment count cannot change which entries are
    // examined.
    LONG comments = std::min(list.CommentCount, count);
    for (LONG i = 0; i < count; ++i) {
        LPCSTR text = list.Get(i);
        bool inOrder = false;
        if (i < comments) {
            // Within the comment part each entry must begin with "%". After it, a comment or a
            // null entry is out of order.
            inOrder = IsComment(text);
        } else if (text && !IsComment(text)) {
            LPCSTR previous = i > comments ? list.Get(i - 1) : nullptr;
            std::size_t length = std::strlen(text);
            std::size_t before = previous ? std::strlen(previous) : 0;
            // Length decides first, bytes only on a tie: "cat" before "horse" passes as 3 < 5,
            // "cat" before "car" fails in memcmp, and a repeated word passes because equality is
            // allowed.
            inOrder = !previous || before < length ||
                      (before == length && std::memcmp(previous, text, length) <= 0);
        }
        if (!inOrder) {
            if (firstWrong)
                *firstWrong = i;
            return false;
        }
    }
    return true;
}
