// Reading and saving document files through the document window's messages: line ends, tabs
// and conversion tables round trip; the damaged and unusual files; saves that fail at any
// byte; symbolic links and backups; changes made by other programs; Insert File.
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentFile.h"
#include "editor/DocumentWindow.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/TextFile.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that CR and LF reach the comparisons unchanged. A file that cannot be
// opened gives an empty string, so the result alone does not tell an absent file from an empty
// one; the texts expected from it here are all non-empty.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in the file before the next statement runs. Truncating an existing file keeps its
// permissions. A write that fails is not reported.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects the bare names into a set, so that a test can compare the whole folder with one
// expected set, whatever order the directory is read in. A temporary file left behind shows up as
// an extra name.
std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Copies the lines with TableOnly set for the length of the loop. The flag is cleared afterwards
// rather than put back to its former value. A null line text becomes an empty string, so the
// result has one entry for each of the LineCount lines.
std::vector<std::string> Lines(DocumentWindow& doc)
{
    std::vector<std::string> lines;
    doc.Buffer.TableOnly = true;
    for (LONG n = 0; n < doc.Buffer.LineCount; ++n) {
        const char* text = doc.Buffer.GetLineText(n);
        lines.emplace_back(text ? text : "");
    }
    doc.Buffer.TableOnly = false;
    return lines;
}

// Gives each test a scratch folder, known tab and line end settings, and no armed file faults. The
// faults and AutoSaveRunning live outside the fixture, so they are reset both before and after a
// test: one that stops at a failed ASSERT would otherwise pass them on to the next.
class DocumentFileTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below write through the Settings pointers.
        DocumentFixture::SetUp();
        ClearFileFaults();
        AutoSaveRunning = false;
        // Open copies this into the buffer's KeepOwnLineEnds, so documents read through Open keep
        // the line ends of their file unless a test changes it.
        Settings.ConversionTableSet->KeepOriginalEoln = 1;
        *Settings.TabSettings = TabSettings{};
        Settings.TabSettings->DisplayTabs = 1;
        Settings.TabSettings->TabLength = 8;
    }
    // Runs even when a test returned early from an ASSERT. The faults are cleared before the base
    // class tears down, so that nothing done there can run into one.
    void TearDown() override
    {
        ClearFileFaults();
        AutoSaveRunning = false;
        DocumentFixture::TearDown();
    }

    // A document named path, read from it through UM_READ_FILE.
    DocumentWindow* Open(const std::string& path, LRESULT* result = nullptr)
    {
        // The window starts with no text; the content comes only from the message below. Tests
        // that must set the line end mode, the line limit or another window class before reading
        // repeat these steps themselves instead of calling Open.
        DocumentWindow* doc = OpenDocument(path.c_str(), "", 40, 10);
        // Set between creating the window and reading, because it governs how the read treats the
        // file's line ends.
        doc->Buffer.KeepOwnLineEnds = Settings.ConversionTableSet->KeepOriginalEoln != 0;
        LRESULT r = SendMessage(doc->Handle, UM_READ_FILE, 0, 0);
        if (result)
            *result = r;
        return doc;
    }
    // The tests rely on two results: 0 for a save that succeeded or whose failure was answered
    // with Ignore, and 1 for one given up with Abort. A result of 0 therefore does not prove that
    // the file was written.
    LRESULT Save(DocumentWindow& doc) { return SendMessage(doc.Handle, UM_SAVE_FILE, 0, 0); }
    // Types a character at the start of line 0 so that the document is modified.
    void Modify(DocumentWindow& doc)
    {
        // The character goes into the line buffer, and PutLine then stores that buffer as the
        // caret's line. Both steps are needed for the change to reach the text. Calling this twice
        // on "first" gives "ZZfirst".
        doc.Buffer.InsertChar(0, 'Z');
        doc.Buffer.PutLine(doc.Buffer.CurLine, doc.Buffer.LineBuffer);
    }

    ScratchFolder folder;
};

// ---- Round trip: line ends x final line end x tab modes x conversion tables

struct TabCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture. It is applied to fresh
    // TabSettings whose TabLength is already 8, so a row names only what differs, as "expand" does
    // with its length of 4.
    void (*Setup)(TabSettings&);
    const char* Body;        // lines separated by '|' in the file
    const char* Saved;       // as they are saved
    const char* FirstLine;   // line 0 as held, with the Read table off
};

// In the "align" row the first tab fills columns 0 to 7, x stands at column 8, and the second tab
// becomes seven blanks up to column 16. On saving both runs end at a stop and become tabs again,
// while the single blank in "ab c" stays. Only "ignore" loses bytes: its tabs are dropped on
// reading, so "a\tb" is saved as "ab".
const TabCase tabCases[] = {
    {"display", [](TabSettings& t) { t.DisplayTabs = 1; }, "\tx  \ty|a b|", "\tx  \ty|a b|", "\tx  \ty"},
    // Tabs become blanks to the next stop and are put back where the blanks reach a stop.
    {"align", [](TabSettings& t) { t.AlignTabs = 1; t.OptimizeLeadingSpaces = 1; t.OptimizeNonLeadingSpaces = 1; },
     "\tx\ty|ab c|", "\tx\ty|ab c|", "        x       y"},
    {"expand", [](TabSettings& t) { t.ExpandTabs = 1; t.TabLength = 4; t.OptimizeLeadingSpaces = 1; t.OptimizeNonLeadingSpaces = 1; },
     "\tx|a\tb|", "\tx|a\tb|", "    x"},
    {"ignore", [](TabSettings& t) { t.IgnoreTabs = 1; }, "\tx|a\tb|", "x|ab|", "x"},
};

// Replaces each '|' by the given line end, so one table row serves all four modes: "x|ab|" with CR
// LF gives "x\r\nab\r\n". A body therefore cannot hold a literal '|'.
std::string WithEnds(std::string body, const std::string& end)
{
    std::string out;
    for (char c : body)
        out += c == '|' ? end : std::string(1, c);
    return out;
}

// Runs 64 rounds: four tab cases, four line ends, with and without a final line end, with and
// without conversion tables. Each round writes the file, reads it, checks the held lines, saves,
// and compares the bytes.
TEST_F(DocumentFileTest, ReadThenSaveGivesTheExpectedBytesForEveryLineEndTabModeAndTable)
{
    // The index in this array is also the LineEndMode expected after reading, so the order must
    // match the buffer's numbering of the modes.
    const char* ends[4] = {"\r\n", "\n\r", "\r", "\n"};
    for (const TabCase& tab : tabCases) {
        for (int mode = 0; mode < 4; ++mode) {
            for (bool finalEnd : {true, false}) {
                for (bool tables : {false, true}) {
                    SCOPED_TRACE(std::string(tab.Name) + " mode " + std::to_string(mode) + (finalEnd ? " final" : " open")
                                 + (tables ? " tables" : ""));
                    *Settings.TabSettings = TabSettings{};
                    Settings.TabSettings->TabLength = 8;
                    tab.Setup(*Settings.TabSettings);
                    ConversionTable& read = Settings.ConversionTableSet->Tables[ReadTable];
                    ConversionTable& write = Settings.ConversionTableSet->Tables[WriteTable];
                    // Both tables start as the identity map and then get one opposite pair, x to X
                    // on reading and X to x on saving, so the file's bytes come out the same. The
                    // pairs are entered even when CharMapOn is false, so a table applied while
                    // switched off would show as a wrong first line.
                    for (ConversionTable* t : {&read, &write}) {
                        for (int c = 0; c < 256; ++c)
                            t->CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
                        t->CharMapOn = tables;
                    }
                    read.CharMap['x'] = 'X';
                    write.CharMap['X'] = 'x';
                    // The tables are indexed again after their maps change and before the document
                    // is opened, so that the read and the save work from the new entries.
                    IndexConversionTable(read);
                    IndexConversionTable(write);

                    std::string body = tab.Body;
                    // Drops the last '|', so the file ends without a line end. The bytes expected
                    // below still come from the full Saved text: saving adds the final line end.
                    if (!finalEnd)
                        body.pop_back();
                    std::string path = folder / "round.tex";
                    WriteBytes(path, WithEnds(body, ends[mode]));
                    DocumentWindow* doc = Open(path);
                    EXPECT_EQ(doc->Buffer.LineEndMode, mode);
                    std::string first = tab.FirstLine;
                    // The expected text is written for the Read table off. With tables on, each x
                    // of the file must be held as X.
                    if (tables)
                        for (char& c : first)
                            if (c == 'x')
                                c = 'X';
                    // Two lines are expected with and without the final line end: a closing line
                    // end must not open a third, empty line. This is an ASSERT because the next
                    // check indexes the result.
                    ASSERT_EQ(Lines(*doc).size(), 2u);
                    EXPECT_EQ(Lines(*doc)[0], first);
                    EXPECT_EQ(doc->Status, 0u);
                    EXPECT_EQ(Save(*doc), 0);
                    EXPECT_EQ(ReadBytes(path), WithEnds(tab.Saved, ends[mode]));
                    // Each round closes its own window, so the next one opens round.tex in a fresh
                    // document and does not inherit this one's line end mode or status.
                    doc->Buffer.Closing = true;
                    DestroyWindow(doc->Handle);
                }
            }
        }
    }
}

TEST_F(DocumentFileTest, StrictMatchingKeepsForeignLineEndsInTheLine)
{
    Settings.ConversionTableSet->StrictEolnMatching = 1;
    std::string path = folder / "strict.tex";
    WriteBytes(path, std::string("a\nb\r\nc\r\n"));
    DocumentWindow* doc = OpenDocument(path.c_str(), "", 40, 10);
    // The mode has to be in place before the read, since strict matching compares against it. Open
    // would send the read message too early.
    doc->Buffer.LineEndMode = LineEndCrLf;
    SendMessage(doc->Handle, UM_READ_FILE, 0, 0);
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"a\nb", "c"}));
    EXPECT_EQ(Save(*doc), 0);
    EXPECT_EQ(ReadBytes(path), "a\nb\r\nc\r\n");
}

// ---- The edge files

struct EdgeCase {
    const char* Name;
    // A std::string rather than a char pointer, so that a row can hold a NUL in the middle of its
    // bytes.
    std::string Bytes;
    std::vector<std::string> Lines;
    const char* Message;  // null: no box
    bool Flags;           // Read-only and Input Error
    // Copied into the buffer before the read. Two rows lower it to 5 to test the line limit
    // without a huge file.
    LONG MaxLines = MaxLineCount;
};

TEST_F(DocumentFileTest, EdgeFilesGiveTheirMessagesAndFlagsAndKeepEveryCharacter)
{
    // 11,111 characters is the longest line that is held whole. One row puts exactly that many in
    // a line; another puts 11,200 and expects a break into 11,111 and 89.
    std::string full(11111, 'a');
    // Lines that put the CR of the last line end at byte 32,000 of the file.
    std::string block;
    std::vector<std::string> blockLines;
    // 319 lines of 98 characters plus CR LF make 31,900 bytes, and the 99 characters added below
    // bring it to 31,999. The CR that follows is then byte 32,000, and an LF after it is the first
    // byte of the next block.
    for (int i = 0; i < 319; ++i) {
        blockLines.push_back(std::string(98, 'b'));
        block += blockLines.back() + "\r\n";
    }
    block += std::string(99, 'c');
    blockLines.push_back(std::string(99, 'c'));
    // Takes the lines by value, so blockLines stays as it is and can serve both rows that use it.
    auto withZ = [](std::vector<std::string> lines) { lines.push_back("z"); return lines; };
    // The NUL row gives its length of 6, because a string built from the literal alone would stop
    // at the NUL. The last two rows differ in the byte after the boundary: an LF there belongs to
    // the CR before it, while a z starts the next line, so both must give the same lines.
    const EdgeCase cases[] = {
        {"nul splits the line", std::string("ab\0cd\n", 6), {"ab", "cd"}, "Input File Contains <NUL> Character(s)!", true},
        {"exactly the longest line", full + "\nx\n", {full, "x"}, nullptr, false},
        {"exactly the longest line, no end", full, {full}, nullptr, false},
        {"longer line broken", std::string(11200, 'c') + "\n", {std::string(11111, 'c'), std::string(89, 'c')},
         "Maximal line length exceeded: FORMATTED?!", true},
        {"more lines than allowed", "1\n2\n3\n4\n5\n6\n7\n", {"1", "2", "3", "4", "5"},
         "Maximal Number of Lines is Exceeded.", true, 5},
        {"as many lines as allowed", "1\n2\n3\n4\n5\n", {"1", "2", "3", "4", "5"}, nullptr, false, 5},
        {"empty file", "", {}, nullptr, false},
        {"CR LF across the block boundary", block + "\r\nz\r\n", withZ(blockLines), nullptr, false},
        {"CR ends the block, no LF follows", block + "\rz\r", withZ(blockLines), nullptr, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = folder / "edge.tex";
        WriteBytes(path, c.Bytes);
        BoxAnswers boxes;
        // An answer is queued only when a box is expected; the count below also catches a box in a
        // row that should have none.
        if (c.Message)
            boxes.Answer(IDOK);
        DocumentWindow* doc = OpenDocument(path.c_str(), "", 40, 10);
        doc->Buffer.KeepOwnLineEnds = true;
        doc->Buffer.MaxLines = c.MaxLines;
        EXPECT_EQ(SendMessage(doc->Handle, UM_READ_FILE, 0, 0), 0);
        // Compared with EXPECT_TRUE so that a failure prints only the number of lines, not lines
        // of 11,111 characters.
        EXPECT_TRUE(Lines(*doc) == c.Lines) << Lines(*doc).size() << " lines";
        ASSERT_EQ(boxes.Boxes().size(), c.Message ? 1u : 0u);
        if (c.Message) {
            EXPECT_EQ(boxes.Boxes()[0].Text, c.Message);
        }
        // True when either bit is set, so this check does not tell read-only from input error. The
        // tests of files that cannot be read check for both bits.
        EXPECT_EQ((doc->Status & (StatusReadOnly | StatusInputError)) != 0, c.Flags);
        doc->Buffer.Closing = true;
        DestroyWindow(doc->Handle);
    }
}

TEST_F(DocumentFileTest, CrLfSplitAtTheBlockBoundaryIsOneLineEndWithAndWithoutStrictMatching)
{
    std::string path = folder / "split.tex";
    std::string bytes;
    for (int i = 0; i < 319; ++i)
        bytes += std::string(98, 'q') + "\r\n";
    bytes += std::string(99, 'q') + "\r\nr\r\n";
    // Guards the arithmetic above: 319 lines of 100 bytes and 99 characters put the CR at index
    // 31,999 and its LF at 32,000. If the block were built differently, the test would pass
    // without testing the boundary.
    ASSERT_EQ(bytes[31999], '\r');
    WriteBytes(path, bytes);
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict);
        Settings.ConversionTableSet->StrictEolnMatching = strict;
        DocumentWindow* doc = OpenDocument(path.c_str(), "", 40, 10);
        doc->Buffer.KeepOwnLineEnds = true;
        doc->Buffer.LineEndMode = LineEndCrLf;
        SendMessage(doc->Handle, UM_READ_FILE, 0, 0);
        EXPECT_EQ(doc->Buffer.LineEndMode, LineEndCrLf);
        // 319 full lines, the one across the boundary, and "r". A CR and LF counted as two line
        // ends would add an empty line and give 322.
        EXPECT_EQ(Lines(*doc).size(), 321u);
        EXPECT_EQ(Save(*doc), 0);
        EXPECT_EQ(ReadBytes(path), bytes);
        doc->Buffer.Closing = true;
        DestroyWindow(doc->Handle);
    }
}

TEST_F(DocumentFileTest, FilesThatCannotBeOpenedAreReportedAndMarked)
{
    // A directory can be opened for reading on POSIX systems, and only reading from it fails. It
    // must nevertheless give the same message, result and flags as a file that does not exist.
    fs::create_directory(folder / "a folder");
    for (std::string path : {folder / "a folder", folder / "missing.tex"}) {
        SCOPED_TRACE(path);
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        LRESULT result = 0;
        DocumentWindow* doc = Open(path, &result);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Cannot open the file for reading: " + path);
        EXPECT_EQ(doc->Status & (StatusReadOnly | StatusInputError), StatusReadOnly | StatusInputError);
        doc->Buffer.Closing = true;
        DestroyWindow(doc->Handle);
    }
}

TEST_F(DocumentFileTest, NameWithBlanksAndNonUtf8BytesReadsAndSaves)
{
    // The bytes E9 and FF followed by a dot are not valid UTF-8. The name has to pass through
    // reading and saving as plain bytes, without a conversion that would change or refuse it.
    std::string path = folder / "my file \xe9\xff.tex";
    WriteBytes(path, "one\ntwo\n");
    BoxAnswers boxes;
    DocumentWindow* doc = Open(path);
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(doc->Status, 0u);
    Modify(*doc);
    EXPECT_EQ(Save(*doc), 0);
    EXPECT_EQ(ReadBytes(path), "Zone\ntwo\n");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DocumentFileTest, ReadFailingMidFileKeepsWhatWasReadAndMarksTheDocument)
{
    std::string path = folder / "vanishing.tex";
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    WriteBytes(path, bytes);
    // Armed after the file is written and before it is read. The first 1,000 lines take 8,890
    // bytes and later ones 10 each, so 50,000 bytes hold 5,111 lines. The check for more than
    // 5,000 thus fails if only a first block of 32,000 bytes, about 3,311 lines, is kept.
    InjectReadFailure(50000, path);
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    DocumentWindow* doc = Open(path);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].Text.find(path), std::string::npos);
    EXPECT_EQ(doc->Status & (StatusReadOnly | StatusInputError), StatusReadOnly | StatusInputError);
    std::vector<std::string> lines = Lines(*doc);
    ASSERT_GT(lines.size(), 5000u);
    // Leaves out the last held line, so the test does not depend on where within a line the read
    // stopped.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i], "line " + std::to_string(i));
    EXPECT_EQ(ReadBytes(path), bytes);
}

// ---- Saving

TEST_F(DocumentFileTest, EmptyDocumentSavesAsOneLineEndOfItsMode)
{
    std::string path = folder / "empty.tex";
    WriteBytes(path, "");
    DocumentWindow* doc = Open(path);
    // Set after reading, because an empty file has no line end to take the mode from. The document
    // has no lines, yet the save writes one line end.
    doc->Buffer.LineEndMode = LineEndLfCr;
    EXPECT_EQ(Save(*doc), 0);
    EXPECT_EQ(ReadBytes(path), "\n\r");
}

TEST_F(DocumentFileTest, FailedSaveAtAnyByteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    std::string path = folder / "paper.tex";
    std::string old;
    for (int i = 0; i < 3000; ++i)
        old += "old text line " + std::to_string(i) + "\n";
    // Arm gets the path and the size of the text to be saved, and sets one fault. Created tells
    // whether the output file could be created before the failure, which decides the message
    // expected below.
    struct Fault {
        const char* Name;
        void (*Arm)(const std::string&, long long);
        bool Created;
    };
    long long size = static_cast<long long>(old.size()) + 1;  // the saved text is one byte longer
    // The text to save is 55,891 bytes, so "middle" fails at 27,945 and "last byte" at 55,890, on
    // either side of the boundary at 32,000. The close and rename rows fail after all bytes were
    // written, when the old file must still be whole.
    const Fault faults[] = {
        {"create", [](const std::string& p, long long) { InjectCreateFailure(p); }, false},
        {"first byte", [](const std::string& p, long long) { InjectWriteFailure(0, p); }, true},
        {"middle", [](const std::string& p, long long n) { InjectWriteFailure(n / 2, p); }, true},
        {"block boundary", [](const std::string& p, long long) { InjectWriteFailure(32000, p); }, true},
        {"last byte", [](const std::string& p, long long n) { InjectWriteFailure(n - 1, p); }, true},
        {"close", [](const std::string& p, long long) { InjectCloseFailure(p); }, true},
        {"rename", [](const std::string& p, long long) { InjectRenameFailure(p); }, true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.Name);
        WriteBytes(path, old);
        ::chmod(path.c_str(), 0640);
        DocumentWindow* doc = Open(path);
        Modify(*doc);
        // Armed only after reading and modifying, so that the fault can strike nothing but the
        // save.
        f.Arm(path, size);
        BoxAnswers boxes;
        boxes.Answer(IDABORT);
        EXPECT_EQ(Save(*doc), 1);
        // Cleared before the checks, so that neither they nor the next round's writing and reading
        // meet the fault.
        ClearFileFaults();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const RecordedBox& box = boxes.Boxes()[0];
        EXPECT_EQ(box.Caption, "Tarnel - Warning");
        // The low four bits of a message box style hold the set of buttons; the mask leaves out
        // the icon and other flags.
        EXPECT_EQ(box.Style & 0x0F, MB_ABORTRETRYIGNORE);
        EXPECT_EQ(box.Text, std::string(f.Created ? "Cannot save the file: \r\n   \"" : "Can not open the file for writing: \r\n   \"")
                                + path + "\"" + (f.Created ? "\r\nMake sure that there is enough space on your device." : ""));
        EXPECT_EQ(ReadBytes(path), old);
        // The folder must hold the document alone: whatever file the save wrote to first has to be
        // removed on each way out.
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"paper.tex"});
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_EQ(doc->GetStatusFlags(), StatusModified | StatusOutputError);
        doc->Buffer.Closing = true;
        DestroyWindow(doc->Handle);
    }
}

TEST_F(DocumentFileTest, RetryRunsTheWholeSaveAgainAndIgnoreKeepsTheDocumentModified)
{
    std::string path = folder / "retry.tex";
    WriteBytes(path, "abc\n");
    DocumentWindow* doc = Open(path);
    Modify(*doc);
    // The fault stays armed until ClearFileFaults, so each attempt below fails in the same way, as
    // on a full disk.
    InjectWriteFailure(2, path);
    {
        // The block ends this set of answers before the next one is made, so the two saves are
        // counted apart.
        BoxAnswers boxes;
        boxes.Answer(IDIGNORE);
        EXPECT_EQ(Save(*doc), 0);
        EXPECT_EQ(doc->GetStatusFlags(), StatusModified | StatusOutputError);
        EXPECT_EQ(ReadBytes(path), "abc\n");
    }
    // Retry writes the whole file again (and fails again on the full disk); Abort ends.
    BoxAnswers boxes;
    // The first box is answered with Retry, the save runs and fails again, and the second box gets
    // Abort. Two boxes prove that Retry really made a second attempt.
    boxes.Answer(IDRETRY).Answer(IDABORT);
    EXPECT_EQ(Save(*doc), 1);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(ReadBytes(path), "abc\n");
    ClearFileFaults();
    EXPECT_EQ(Save(*doc), 0);
    EXPECT_EQ(ReadBytes(path), "Zabc\n");
    EXPECT_EQ(doc->GetStatusFlags(), 0u);
}

TEST_F(DocumentFileTest, SaveThroughASymbolicLinkKeepsTheLinkAndBacksUpTheTargetsBytes)
{
    Settings.Preferences->BackupFiles = 1;
    Settings.Preferences->BackupExtension = ".bak";
    std::string target = folder / "real.tex";
    std::string link = folder / "link.tex";
    WriteBytes(target, "first\n");
    ::chmod(target.c_str(), 0600);
    // The link's target is a relative name, which is resolved from the link's own folder. The test
    // reads it back to see that the link was neither replaced by a regular file nor rewritten.
    fs::create_symlink("real.tex", link);
    DocumentWindow* doc = Open(link);
    Modify(*doc);
    EXPECT_EQ(Save(*doc), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.tex");
    EXPECT_EQ(ReadBytes(target), "Zfirst\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0600));
    // The backup takes its name from the link the document was opened by, not from real.tex, but
    // holds the target's old bytes and permissions.
    EXPECT_EQ(ReadBytes(folder / "link.bak"), "first\n");
    EXPECT_EQ(fs::status(folder / "link.bak").permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_FALSE(doc->BackupPending);
    // Only the first save of the window makes a backup.
    Modify(*doc);
    EXPECT_EQ(Save(*doc), 0);
    // The file held "Zfirst" before this save. A second backup would have put that here and lost
    // the text as it was opened.
    EXPECT_EQ(ReadBytes(folder / "link.bak"), "first\n");
    EXPECT_EQ(ReadBytes(target), "ZZfirst\n");
    EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"real.tex", "link.tex", "link.bak"}));
}

TEST_F(DocumentFileTest, AutoSaveToTheFileItselfMakesThePendingBackupFirst)
{
    Settings.Preferences->BackupFiles = 1;
    Settings.Preferences->BackupExtension = ".bak";
    std::string path = folder / "auto.tex";
    WriteBytes(path, "as opened\n");
    DocumentWindow* doc = Open(path);
    Modify(*doc);
    // With a backup extension set, the auto-save goes to the document's own file, so it is the
    // first save to overwrite the opened text and must make the backup that a normal save would
    // have made.
    AutoSaveRunning = true;
    EXPECT_EQ(Save(*doc), 0);
    AutoSaveRunning = false;
    EXPECT_EQ(ReadBytes(folder / "auto.bak"), "as opened\n");
    EXPECT_EQ(ReadBytes(path), "Zas opened\n");
}

// ---- Changes by other programs

class AskingDocument : public DocumentWindow {
public:
    using DocumentWindow::DocumentWindow;
    std::string CopyName;

protected:
    // Answers the copy command's question for a name with CopyName, so that the test needs no
    // dialog. True means that a name was chosen.
    bool ChooseCopyName(std::string& path) override
    {
        path = CopyName;
        return true;
    }
};

TEST_F(DocumentFileTest, OutsideChangeIsFoundAfterACopyAsAndAnAutoSaveCopy)
{
    Settings.Preferences->UpdateFiles = 1;
    Settings.Preferences->BackupExtension = "";  // auto-saves go to the copy
    std::string path = folder / "shared.tex";
    WriteBytes(path, "mine\n");
    // Open creates a plain DocumentWindow, so this test creates its own class and repeats Open's
    // steps by hand.
    auto* doc = OpenDocument<AskingDocument>(path.c_str(), "", 40, 10);
    doc->Buffer.KeepOwnLineEnds = true;
    SendMessage(doc->Handle, UM_READ_FILE, 0, 0);
    doc->WatchFile = true;
    // Another program rewrites the file with the same size within the same second.
    auto stamp = fs::last_write_time(path);
    WriteBytes(path, "them\n");
    // Both texts are 5 bytes long, so the size tells nothing. The time is set from the old stamp
    // rather than left to the clock, so the difference is 300 milliseconds however fast the test
    // runs.
    fs::last_write_time(path, stamp + std::chrono::milliseconds(300));

    Modify(*doc);
    doc->CopyName = folder / "copy.tex";
    SendMessage(doc->Handle, WM_COMMAND, CM_COPY_AS, 0);
    EXPECT_EQ(ReadBytes(folder / "copy.tex"), "Zmine\n");
    AutoSaveRunning = true;
    EXPECT_EQ(Save(*doc), 0);
    AutoSaveRunning = false;
    EXPECT_EQ(ReadBytes(folder / "shared.te$"), "Zmine\n");
    // Neither copy may clear the modified flag, nor may it record the file as seen: that would
    // hide the outside change from the check below.
    EXPECT_EQ(doc->GetStatusFlags(), StatusModified) << "copies change nothing of the document";

    BoxAnswers boxes;
    boxes.Answer(IDCANCEL).Answer(IDNO);
    // Moves the last check 1000 ticks into the past, so that the call below checks the file at
    // once instead of treating it as just checked. The step is repeated before each check.
    doc->LastFileCheckTick -= 1000;
    doc->CheckFileChanged();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "The file in the active window has been modified by another application.  "
                                     "Do you want to update the window from " + path + "?");
    // Cancel asks again at the next check; No only after a further change.
    doc->LastFileCheckTick -= 1000;
    doc->CheckFileChanged();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    doc->LastFileCheckTick -= 1000;
    doc->CheckFileChanged();
    // The count stays at 2 after No, and no third answer is queued: the same change must not be
    // asked about again.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(ReadBytes(path), "them\n");
}

TEST_F(DocumentFileTest, ReloadAfterAnOutsideChangeIsOneUndoStep)
{
    Settings.Preferences->UpdateFiles = 1;
    std::string path = folder / "reload.tex";
    WriteBytes(path, "a\nb\nc\n");
    DocumentWindow* doc = Open(path);
    doc->WatchFile = true;
    WriteBytes(path, "new\n");
    BoxAnswers boxes;
    boxes.Answer(IDYES);
    doc->LastFileCheckTick -= 1000;
    doc->CheckFileChanged();
    EXPECT_EQ(Lines(*doc), std::vector<std::string>{"new"});
    EXPECT_EQ(doc->GetStatusFlags(), 0u);
    // The three old lines were replaced by one, and a single Undo must bring all of them back. A
    // reload that recorded each line on its own would fail the next check.
    EXPECT_EQ(doc->Buffer.Undo(), 2);
    EXPECT_EQ(Lines(*doc), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DocumentFileTest, VanishedFileMakesTheDocumentNewAndModified)
{
    Settings.Preferences->UpdateFiles = 1;
    std::string path = folder / "gone.tex";
    WriteBytes(path, "text\n");
    DocumentWindow* doc = Open(path);
    doc->WatchFile = true;
    fs::remove(path);
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    doc->LastFileCheckTick -= 1000;
    doc->CheckFileChanged();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Both flags must be set: the text now exists only in the window, so it has to count as
    // unsaved even though nobody edited it.
    EXPECT_EQ(doc->GetStatusFlags() & (StatusNew | StatusModified), StatusNew | StatusModified);
}

// ---- Insert File

TEST_F(DocumentFileTest, InsertFileKeepsModifiedAndStatusAndSelectsTheInsertedLines)
{
    std::string path = folder / "doc.tex";
    WriteBytes(path, "first\nsecond line\n");
    std::string part = folder / "part.tex";
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "p" + std::to_string(i) + "\n";
    // The count of 9 keeps the NUL inside the string. It splits the line on reading, so the file
    // gives 300 numbered lines plus "nul" and "here", 302 in all.
    bytes += std::string("nul\0here\n", 9);
    WriteBytes(part, bytes);
    DocumentWindow* doc = Open(path);
    Modify(*doc);
    doc->Buffer.CurLine = 1;
    doc->Buffer.LoadLine(1);
    doc->Buffer.CurCol = 6;
    BoxAnswers boxes;
    boxes.Answer(IDOK);  // the NUL is reported
    doc->InsertFile(part.c_str());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    std::vector<std::string> lines = Lines(*doc);
    ASSERT_EQ(lines.size(), 305u);
    EXPECT_EQ(lines[0], "Zfirst");
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], "p0");
    EXPECT_EQ(lines[303], "here");
    EXPECT_EQ(lines[304], " line");
    // The NUL is reported, but unlike when a document itself is read, it leaves no Read-only or
    // Input Error flag on the document.
    EXPECT_EQ(doc->GetStatusFlags(), StatusModified);
    EXPECT_EQ(doc->FileName, path);
    EXPECT_EQ(doc->Buffer.SelectionMode, 1);
    // The caret stands at the start of the first inserted line and the anchor at column 0 of the
    // line after the last one, so the selection covers whole inserted lines.
    EXPECT_EQ(doc->Buffer.CurLine, 2);
    EXPECT_EQ(doc->Buffer.AnchorLine, 304);
    EXPECT_EQ(doc->Buffer.AnchorCol, 0);
}

TEST_F(DocumentFileTest, InsertIntoAnUnmodifiedDocumentMakesItModified)
{
    std::string path = folder / "doc.tex";
    WriteBytes(path, "x\n");
    std::string part = folder / "part.tex";
    // Gives "y", a line end and 510 more y, so the inserted file has no line end at its close.
    WriteBytes(part, std::string(256 * 2, 'y').replace(1, 1, "\n"));
    DocumentWindow* doc = Open(path);
    doc->InsertFile(part.c_str());
    EXPECT_EQ(doc->GetStatusFlags(), StatusModified);
}

// ---- Leading lines into the macro output file

TEST_F(DocumentFileTest, LeadingLinesGoToTheMacroOutputFileInTheDocumentsLineEnd)
{
    // Marker is sent as a pointer in the LPARAM. Null means stop at the first blank line;
    // otherwise writing stops before the first line that begins with the marker. EveryLine 0
    // leaves out empty lines, 1 writes them.
    struct Case {
        const char* Name;
        WPARAM EveryLine;
        const char* Marker;
        const char* Written;
    };
    const Case cases[] = {
        {"up to the first blank line", 1, nullptr, "one\r\ntwo\r\n"},
        {"up to the marker", 1, "%%end", "one\r\ntwo\r\n\r\nthree\r\n"},
        {"a marker no line begins with: every line", 1, "none", "one\r\ntwo\r\n\r\nthree\r\n%%end\r\nfour\r\n"},
        {"empty lines skipped", 0, "none", "one\r\ntwo\r\nthree\r\n%%end\r\nfour\r\n"},
    };
    DocumentWindow* doc = OpenDocument((folder / "doc.tex").c_str(), "one\ntwo\n\nthree\n%%end\nfour\n", 40, 10);
    doc->Buffer.LineEndMode = LineEndCrLf;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string out = folder / "out.txt";
        TextFile file;
        ASSERT_TRUE(file.Create(out.c_str()));
        // The global points to a local object, so it is set back to null before the file is closed
        // and goes out of scope. SendMessage returns only when the lines have been written.
        MacroOutputFile = &file;
        SendMessage(doc->Handle, UM_WRITE_TO_OUTPUT, c.EveryLine, reinterpret_cast<LPARAM>(c.Marker));
        MacroOutputFile = nullptr;
        file.Close();
        EXPECT_EQ(ReadBytes(out), c.Written);
    }
    // Without an open output file nothing happens.
    SendMessage(doc->Handle, UM_WRITE_TO_OUTPUT, 1, 0);
}

TEST_F(DocumentFileTest, TheSelectionGoesToTheMacroOutputFilePaddedWhereItReachesBeyondALine)
{
    struct Case {
        const char* Name;
        LONG ColumnBlock, AnchorCol, AnchorLine, CurCol, CurLine;
        const char* Written;
    };
    const Case cases[] = {
        {"within one line", 0, 1, 0, 3, 0, "bc"},
        {"within one line past its end", 0, 2, 1, 6, 1, "    "},
        {"column block", 1, 1, 0, 4, 2, "bcd\ny  \n23 "},
        {"stream, caret first", 0, 4, 2, 2, 0, "cdef\nxy\n123 "},
        {"stream ending past the last line's end", 0, 5, 0, 6, 1, "f\nxy    "},
    };
    DocumentWindow* doc = OpenDocument((folder / "doc.tex").c_str(), "abcdef\nxy\n123\n", 40, 10);
    doc->Buffer.LineEndMode = LineEndLf;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TextBuffer& b = doc->Buffer;
        b.SelectionMode = 1;
        b.ColumnBlock = c.ColumnBlock;
        b.AnchorCol = c.AnchorCol;
        b.AnchorLine = c.AnchorLine;
        b.CurCol = c.CurCol;
        b.CurLine = c.CurLine;
        // The fields were set directly, so the line buffer still holds the previous case's line
        // until the caret's line is loaded.
        b.LoadLine(b.CurLine);
        std::string out = folder / "block.txt";
        TextFile file;
        ASSERT_TRUE(file.Create(out.c_str()));
        MacroOutputFile = &file;
        SendMessage(doc->Handle, UM_WRITE_BLOCK, 0, 0);
        MacroOutputFile = nullptr;
        file.Close();
        EXPECT_EQ(ReadBytes(out), c.Written);
    }
}

// ---- The text of a line on saving

TEST(LineTextForSaving, BlanksBecomeTabsOnlyWhereTheRulesSay)
{
    struct Case {
        TabHandling Handling;
        int Length;
        bool Leading, NonLeading;
        const char* Text;
        const char* Saved;
    };
    // Ten leading blanks with stops every 4 become two tabs, which reach column 8, and two blanks
    // that reach no further stop. The blanks between x and y stay because only leading ones are
    // converted in that row. Display leaves blanks alone, and so does a tab length of 1, where
    // every column would be a stop.
    const Case cases[] = {
        {TabHandling::Align, 8, false, true, "ab          c", "ab\t    c"},
        {TabHandling::Align, 8, false, true, "a b c", "a b c"},
        {TabHandling::Align, 4, true, false, "          x  y", "\t\t  x  y"},
        {TabHandling::Align, 4, false, false, "          x", "          x"},
        {TabHandling::Align, 4, true, true, " x", " x"},
        {TabHandling::Expand, 4, false, true, "a      b", "a\t  b"},
        {TabHandling::Display, 4, true, true, "        x", "        x"},
        {TabHandling::Align, 1, true, true, "    x", "    x"},
    };
    char scratch[LineBufferSize];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TabRules rules{c.Handling, c.Length, c.Leading, c.NonLeading};
        // The result is a view and may point into scratch, so it is compared before the next round
        // uses the buffer again.
        std::string_view saved = LineTextForSaving(c.Text, static_cast<LONG>(std::strlen(c.Text)), rules, nullptr, scratch);
        EXPECT_EQ(saved, c.Saved);
    }
}

}  // namespace
