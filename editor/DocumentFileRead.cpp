// Reading a document file into the text buffer: the whole file in place of the text, or
// inserted before the caret line. The file is read in blocks; a line end whose two bytes a
// block boundary cuts apart is decided once the next block's first byte is known.
#include "editor/CaretMoves.h"
#include "editor/DocumentFile.h"
#include "editor/EditorDocument.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTables.h"
#include "core/text/PathUtils.h"
#include "platform/ApiWrappers.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// Turns the bytes of a file into lines of the text buffer. ReadFile fetches blocks and hands them
// to a DocumentReader, which takes the tab rules and the conversion table once at its start and
// carries an unfinished line, and a CR or LF at a block's end, over to the next block. Finish must
// follow the last block, or that rest would be lost. Afterwards ReadFile removes old lines the new
// text did not overwrite, marks an incomplete or altered whole read in Status, and reloads the
// caret line.
TabRules CurrentTabRules()
{
    TabRules rules;
    if (const TabSettings* tabs = Settings.TabSettings.get()) {
        rules.Length = std::max<int>(tabs->TabLength, 1);
        // Several of these settings may be on at once; the first match wins. With both ExpandTabs
        // and AlignTabs set the result is Expand, and with none set it is Align.
        rules.Handling = tabs->IgnoreTabs    ? TabHandling::Ignore
                       : tabs->DisplayTabs   ? TabHandling::Display
                       : tabs->ExpandTabs    ? TabHandling::Expand
                       : tabs->AlignTabs     ? TabHandling::Align
                                             : TabHandling::Align;
        rules.OptimizeLeading = tabs->OptimizeLeadingSpaces != 0;
        rules.OptimizeNonLeading = tabs->OptimizeNonLeadingSpaces != 0;
    }
    return rules;
}

const ConversionTable* ActiveConversionTable(int index, bool noTranslation)
{
    if (noTranslation || !Settings.ConversionTableSet)
        return nullptr;
    // The result points into the settings' own set, so that set must outlive its use; a
    // DocumentReader keeps the pointer for the whole read.
    const ConversionTable& table = Settings.ConversionTableSet->Tables[static_cast<std::size_t>(index)];
    return table.Active ? &table : nullptr;
}

namespace {

constexpr char CR = 13, LF = 10;

// One read: the line under way, the line-end rules and the problems met.
class DocumentReader {
public:
    DocumentReader(EditorDocument& doc, bool insert, char* line)
        : doc_(doc), b_(doc.Buffer), insert_(insert), line_(line), tabs_(CurrentTabRules()),
          table_(ActiveConversionTable(ReadTable, doc.NoTranslation))
    {
        strict_ = Settings.ConversionTableSet && Settings.ConversionTableSet->StrictEolnMatching;
        // Strict matching compares against the line end already set, so the mode is learned only
        // without it, and never from an inserted file.
        learnLineEnd_ = !insert && b_.KeepOwnLineEnds && !strict_;
        target_ = insert ? b_.CurLine : 0;
    }

    // Takes one block; false when reading stops (cancel, too many lines).
    bool Take(const char* block, LONG count)
    {
        LONG pos = 0;
        if (held_ && count > 0) {
            // EndOrChar counts the held byte too, hence the minus 1. A held CR with LF first in
            // this block gives 2 - 1 = 1, which skips the LF; with a letter first it gives 0, and
            // the letter is read as text.
            pos = EndOrChar(held_, block[0], true) - 1;
            held_ = 0;
        }
        const LONG max = b_.MaxLineLength;
        while (pos < count && !stopped_) {
            char c = block[pos];
            // Control characters other than NUL, TAB, CR and LF count as ordinary text and stay in
            // the line.
            if (static_cast<unsigned char>(c) >= 32 || (c != 0 && c != 9 && c != CR && c != LF)) {
                // The common case: a run of ordinary characters.
                if (len_ >= max)
                    BreakLongLine();
                line_[len_++] = c;
                ++pos;
                continue;
            }
            if (c == CR || c == LF) {
                if (pos + 1 == count) {
                    held_ = c;
                    break;
                }
                pos += EndOrChar(c, block[pos + 1], true);
            } else {
                Special(c);
                ++pos;
            }
        }
        return !stopped_;
    }

    // After the last block.
    void Finish()
    {
        // No byte follows at the end of the file, so the held one is judged alone: normally a line
        // end, but under strict CR LF matching a character of the line.
        if (held_ && !stopped_)
            EndOrChar(held_, 0, false);
        held_ = 0;
        // A last line without a line end is stored too, while an empty rest is not: "a", LF, "b"
        // gives two lines, and so does the same text with a closing LF.
        if (len_ > 0 && !stopped_)
            Complete();
    }

    LONG Target() const { return target_; }
    bool NulFound = false, LongLine = false, TooManyLines = false, Cancelled = false;
    LONG Inserted = 0;

private:
    // The bytes of the line end at c, 0 when c is no line end.
    int LineEndLength(char c, char next, bool hasNext) const
    {
        // Only two different bytes make a pair, so CR CR is two line ends and keeps its empty
        // line.
        bool pair = hasNext && ((c == CR && next == LF) || (c == LF && next == CR));
        if (!strict_)
            return pair ? 2 : 1;
        // Strict matching accepts nothing but the set line end. In CR mode a CR LF ends the line
        // at the CR, and the LF becomes the first character of the next line.
        switch (b_.LineEndMode) {
        case LineEndCrLf: return c == CR && hasNext && next == LF ? 2 : 0;
        case LineEndLfCr: return c == LF && hasNext && next == CR ? 2 : 0;
        case LineEndCr: return c == CR ? 1 : 0;
        default: return c == LF ? 1 : 0;
        }
    }

    // A CR or LF: a line end, or (strict matching) a control character of the line.
    int EndOrChar(char c, char next, bool hasNext)
    {
        int length = LineEndLength(c, next, hasNext);
        if (length == 0) {
            Special(c);
            return 1;
        }
        // The first line end found sets the mode for the document; later ones of another kind
        // still end lines but do not change it.
        if (learnLineEnd_) {
            b_.LineEndMode = length == 2 ? (c == CR ? LineEndCrLf : LineEndLfCr) : (c == CR ? LineEndCr : LineEndLf);
            learnLineEnd_ = false;
        }
        Complete();
        return length;
    }

    void Special(char c)
    {
        // A NUL ends the line and is not stored, since line texts are measured up to their NUL
        // elsewhere. "ab", NUL, "cd" becomes two lines.
        if (c == 0) {
            ++doc_.NulCharCount;
            NulFound = true;
            Complete();
            return;
        }
        const LONG max = b_.MaxLineLength;
        if (c == 9) {
            ++doc_.InputTabCount;
            if (tabs_.Handling == TabHandling::Ignore)
                return;
            if (tabs_.Handling != TabHandling::Display) {
                // With a length of 8 and 3 characters in the line, Expand adds 8 blanks and the
                // aligned form adds 5, up to column 8. The limit below then shortens the blanks,
                // possibly to none, so an expanded TAB never breaks a line.
                LONG n = tabs_.Handling == TabHandling::Expand ? tabs_.Length : tabs_.Length - len_ % tabs_.Length;
                n = std::min<LONG>(n, max - 1 - len_);
                if (n > 0) {
                    std::memset(line_ + len_, ' ', static_cast<std::size_t>(n));
                    len_ += n;
                }
                return;
            }
        }
        if (len_ >= max)
            BreakLongLine();
        line_[len_++] = c;
    }

    // The line is full and text continues: the rest goes to the next line.
    void BreakLongLine()
    {
        // Reached only when another character follows a full line; a line of exactly MaxLineLength
        // characters with its line end after it is not reported.
        LongLine = true;
        Complete();
    }

    void Complete()
    {
        if (stopped_)
            return;
        // When inserting, target_ can be far from the end, so LineCount has to be tested as well.
        if (std::max(target_, b_.LineCount) >= b_.MaxLines) {
            TooManyLines = true;
            stopped_ = true;
            return;
        }
        LONG length = len_;
        // The table sees the finished line, so line ends, TABs and the length limit were judged on
        // the unconverted bytes. The converted length may differ and is the one stored.
        if (table_)
            length = ApplyConversionTable(line_, length, LineBufferSize - 1, *table_);
        if (insert_)
            b_.InsertLines(target_, 1);
        b_.PutLineLen(target_, line_, length);
        ++target_;
        ++Inserted;
        if (!insert_)
            b_.LineCount = target_;
        len_ = 0;
        // Cancelling is polled every 256 lines and the status refreshed every 16384. The line just
        // stored is kept when the user cancels.
        if ((target_ & 0xFF) == 0) {
            if (!insert_)
                b_.ChangeBits = 0;
            if ((target_ & 0x3FFF) == 0)
                doc_.UpdateStatus(false);
            if (PollCancel()) {
                Cancelled = true;
                stopped_ = true;
            }
        }
    }

    EditorDocument& doc_;
    TextBuffer& b_;
    bool insert_;
    char* line_;
    TabRules tabs_;
    const ConversionTable* table_;
    bool strict_ = false;
    bool learnLineEnd_ = false;
    bool stopped_ = false;
    char held_ = 0;  // a CR or LF that ended the previous block
    LONG len_ = 0;
    LONG target_ = 0;
};

}  // namespace

LRESULT EditorDocument::ReadFile(DWORD status, bool insert, LPCSTR source)
{
    // Keeps CheckFileChanged away while the text is incomplete; each way out has to clear it
    // again.
    ReadingOrSaving = true;
    std::unique_ptr<char[]> block(new (std::nothrow) char[ReadBlockSize]);
    if (!block) {
        ShowWarning("Not enough memory to read the file...");
        ReadingOrSaving = false;
        return 0;
    }
    std::string path = source ? source : FileName;
    TextBuffer& b = Buffer;
    ClearSelection();
    if (!insert) {
        SetFileName(FileName.c_str(), false, false);
        Status = status;
        StoreCaretLine(b);
        b.ChangeBits = 0;
        NulCharCount = 0;
        InputTabCount = 0;
    }
    UpdateStatus(false);
    BusyPhase busy;
    if (!insert) {
        // Stamped before the file is opened, so a change made during the read shows up as a
        // difference at the next check. An inserted file leaves the document's own stamp alone.
        FileTime = GetFileDateTime(path.c_str());
        FileStampKnown = DosGetFileStamp(path.c_str());
    }
    LONG file = ApiLOpen(path.c_str(), OF_READ);
    bool cannotOpen = file <= 0;
    bool readFailed = false;
    LONG oldLineCount = b.LineCount;
    bool undoGroup = false;
    // The reader's line under way lives in the scratch line; the caret line is not touched.
    DocumentReader reader(*this, insert, ScratchLine);
    b.TableOnly = true;
    if (!cannotOpen) {
        if (!insert && Parent)
            SendMessage(Parent->Handle, UM_SB_READING, GetStatusFlags(), 0);
        // Undo is needed only where there is earlier text to bring back; undoGroup remembers this
        // so that the closing call below stays paired.
        if (oldLineCount > 0 || insert) {
            undoGroup = true;
            b.BeginLineUndo();
        } else {
            BusyUndoHint = false;
        }
        if (!insert)
            b.LineCount = 0;
        for (;;) {
            LONG n = ApiLRead(file, block.get(), ReadBlockSize);
            if (n < 0)
                readFailed = true;
            if (n <= 0 || !reader.Take(block.get(), n))
                break;
        }
        reader.Finish();
        ApiLClose(file);
    }
    bool dropped = reader.TooManyLines || reader.Cancelled || readFailed;
    if (!insert) {
        LONG newCount = reader.Target();
        if (cannotOpen)
            newCount = oldLineCount;
        if (oldLineCount > newCount) {
            b.LineCount = oldLineCount;
            b.DeleteLines(newCount, oldLineCount - newCount);
        }
        b.LineCount = newCount;
        if (cannotOpen || reader.NulFound || reader.LongLine || dropped)
            Status |= StatusReadOnly | StatusInputError;
    } else if (reader.Inserted > 0) {
        b.ChangeBits |= 4;
    }
    b.TableOnly = false;
    if (cannotOpen) {
        ShowWarning(("Cannot open the file for reading: " + path).c_str());
    } else {
        if (readFailed)
            ShowWarning(("The file could not be read to its end: " + path).c_str());
        if (reader.NulFound)
            ShowWarning("Input File Contains <NUL> Character(s)!");
        if (reader.LongLine)
            ShowWarning("Maximal line length exceeded: FORMATTED?!");
        if (reader.TooManyLines)
            ShowTooManyLines();
    }
    b.TrimEmptyTail();
    // Trimming can lower LineCount, so the caret and anchor are limited after it and before the
    // caret line is loaded.
    b.CurLine = std::min(b.CurLine, b.LineCount);
    b.AnchorLine = std::min(b.AnchorLine, b.LineCount);
    if (!insert) {
        b.CurLine = std::min(b.CurLine, b.LineCount);
        b.ChangeBits = 0;
    }
    b.LoadLine(b.CurLine);
    if (undoGroup)
        b.EndLineUndo();
    if (!insert) {
        RepaintAll();
        UpdateCaret();
        if (!cannotOpen)
            FillMainFileName();
        UpdateStatus(true);
        if (Parent && !cannotOpen)
            SendMessage(Parent->Handle, UM_SB_READING, GetStatusFlags(), 0);
    }
    ReadingOrSaving = false;
    return cannotOpen ? 1 : 0;
}

void EditorDocument::UMReadFile(Message& msg)
{
    msg.Result = ReadFile(static_cast<DWORD>(msg.WParam), msg.LParam == InsertModeParam);
}
