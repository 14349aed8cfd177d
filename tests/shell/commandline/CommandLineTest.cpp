// Command lines through the real frame: every switch, the numbers of -G and -S with digits
// past their limit, names with blanks and quotes, the Document tool line, a document's file
// name opened as it stands, and the hand-over messages of a second instance.
#include "tests/shell/ShellFixture.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/CommandLineBuffer.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/commandline/CommandLine.h"
#include "shell/frame/ShellState.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + " of the paper\n";
    return text;
}

// The files are written first and then named on a line that goes through the frame, either
// directly or by one of its messages; the checks read the resulting documents and settings.
class CommandLineTest : public ShellFixture {
protected:
    // Finds an open document by its exact file name, or gives null when it is not open.
    DocumentWindow* Document(const std::string& path)
    {
        for (DocumentWindow* d : Documents())
            if (d->FileName == path)
                return d;
        return nullptr;
    }
    // The queue is emptied before returning, so the checks that follow see the finished state.
    void Process(const std::string& line) { ProcessCommandLine(line, true, false, Frame()); RunUntilIdle(); }
};

TEST(SwitchNumbers, ReadAgainstTheCaretWithTheirDefaultsAndLimits)
{
    // Line is counted from 0 in the result, so 120 gives 119. A signed line or column is relative
    // to the caret: +5 gives 10 + 5 = 15, and +2 gives 4 + 2 = 6. The first number is taken as
    // written, even with a sign. Numbers that are absent keep the caret's place, but one left
    // empty between its separators counts as 0, which makes the line -1. Too many digits stop at
    // 999999999, which leaves room in a LONG for adding the caret.
    struct Row {
        const char* Word;
        bool Valid;
        LONG First, Line, Column;  // caret at line 10, column 4
    } rows[] = {
        {"-G(1,120,0)", true, 1, 119, 0},
        {"-G=(0,+5,0)", true, 0, 15, 0},
        {"-g(0,-3,+2)", true, 0, 7, 6},
        {"-S(-17,3,2)", true, -17, 2, 2},
        {"-G(2,\t7\x01,3 )", true, 2, 6, 3},
        {"-G(", true, 0, 10, 4},
        {"-G(1,", true, 1, 10, 4},
        {"-G(1,,)", true, 1, -1, 0},
        {"-G(0,99999999999999999999,0)", true, 0, 999999998, 0},
        {"-G(0,+99999999999999999999,-99999999999999999999)", true, 0, 10 + 999999999, 4 - 999999999},
        {"-G(99999999999,1,1)", true, 999999999, 0, 1},
        {"-G", false, 0, 0, 0},
        {"-G1,2,3)", false, 0, 0, 0},
        {"-G=1,2,3)", false, 0, 0, 0},
        {"-G(1,2,3", false, 0, 0, 0},
        {"-G(1;2;3)", false, 0, 0, 0},
        {"-G(1,2,3]", false, 0, 0, 0},
        {"-G(x,2,3)", false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Word);
        SwitchNumbers n;
        ASSERT_EQ(ReadSwitchNumbers(row.Word, 10, 4, n), row.Valid);
        // The numbers are compared only for a valid switch; for a faulty one just the refusal
        // matters.
        if (row.Valid) {
            EXPECT_EQ(n.First, row.First);
            EXPECT_EQ(n.Line, row.Line);
            EXPECT_EQ(n.Column, row.Column);
        }
    }
}

TEST_F(CommandLineTest, EverySwitchPositionsSelectsAndOpensAsTheLineSays)
{
    std::string a = WriteTexFile("a.tex", Lines(300)), b = WriteTexFile("b.tex", Lines(40));
    // -R and -r hold for the names after them, so a opens read-only and b does not. -G and -S act
    // on the file named before them. The two -x forms are accepted without effect on what is
    // checked here.
    StartFrame({"-R", a, "-G(1,120,0)", "-r", b, "-G=(0,+5,2)", "-S(-17,3,2)", "-Xanything", "-x"});
    DocumentWindow* da = Document(a);
    DocumentWindow* db = Document(b);
    ASSERT_TRUE(da && db);
    EXPECT_TRUE(da->GetStatusFlags() & StatusReadOnly);
    EXPECT_FALSE(db->GetStatusFlags() & StatusReadOnly);
    EXPECT_EQ(da->Buffer.CurLine, 119);
    EXPECT_EQ(da->Buffer.CurCol, 0);
    // A first number of 1 puts the caret line in the middle of the page, hence half a page is
    // subtracted from 119.
    EXPECT_EQ(da->Scroller->YPos, 119 - (da->Scroller->YPage + 1) / 2) << "centred";
    EXPECT_EQ(Active(), db);
    EXPECT_EQ(db->Buffer.CurLine, 5);
    EXPECT_EQ(db->Buffer.CurCol, 2);
    EXPECT_EQ(db->Scroller->YPos, 0) << "scr 0 does not centre";
    EXPECT_EQ(db->Buffer.SelectionMode, 1);
    EXPECT_EQ(db->Buffer.AnchorLine, 2);
    EXPECT_EQ(db->Buffer.AnchorCol, 2);
    EXPECT_EQ(db->Buffer.PaintedEndLine, 5);
    EXPECT_FALSE(StartUpPending);

    // Numbers from another process stay inside the document.
    Process("-S(1,99999999999999,99999999999999) -G(0,99999999999999,0)");
    // -S limits its position to the end of the text, whereas -G with a line past the end is
    // refused and leaves the caret where it was.
    EXPECT_EQ(db->Buffer.AnchorLine, db->Buffer.LineCount);
    EXPECT_EQ(db->Buffer.AnchorCol, db->Buffer.MaxLineLength);
    EXPECT_EQ(db->Buffer.CurLine, 5) << "a line past the end is refused";

    BoxAnswers boxes;
    // The answers are used in the order of the boxes. OK after the two position errors lets the
    // line go on, and Cancel at -Q drops the rest, so -Z raises no fourth box.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDCANCEL);
    Process("-G(1,2 -S -Q -Rx " + a + " -Z " + b + " -r");
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Error Setting Text Position: -G(1,2\nSyntax: -G(scr,line,column)");
    EXPECT_EQ(boxes.Boxes()[1].Text, "Error Setting Text Selection: -S\nSyntax: -S(mode,line,column)");
    EXPECT_EQ(boxes.Boxes()[2].Text, "Invalid Qualifier(s) Detected: \n\r-Q");
    EXPECT_EQ(boxes.Boxes()[2].Caption, "Tarnel ");
    EXPECT_EQ(boxes.Boxes()[2].Style, UINT(MB_OKCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(Active(), db) << "Cancel skips the rest of the line";
    EXPECT_EQ(db->Buffer.CurLine, 5) << "a faulty -G changes nothing";

    Process("-P");
    // -P switches the main file on even though no name is set yet.
    EXPECT_EQ(Settings.ProjectSettings->EnableMainFile, 1);
    EXPECT_TRUE(Settings.ProjectSettings->MainFile.empty());
    Settings.ProjectSettings->MainFile = a;
    Process("-p");
    EXPECT_EQ(Settings.ProjectSettings->EnableMainFile, 0);
    EXPECT_EQ(Settings.ProjectSettings->MainFile, a) << "-p keeps the name";
}

TEST_F(CommandLineTest, NamesWithBlanksQuotedOrNotOpenOnce)
{
    fs::create_directories(folder / "My Files");
    std::string a = WriteTexFile("My Files/a.tex", "a\n"), b = WriteTexFile("My Files/b c.tex", "b\n");
    StartFrame();
    // The first name is quoted and the second is not, though both contain blanks, so the unquoted
    // words have to be joined until they name a file.
    Process("\"" + a + "\" " + b + " -G(0,1,1)");
    ASSERT_EQ(Documents().size(), 2u) << "the words a name took in are not opened again";
    EXPECT_TRUE(Document(a));
    EXPECT_TRUE(Document(b));
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    // The slash binds tighter than the plus, so the path is built first and the quotes and -r are
    // put around it.
    Process("\"" + folder / "My Files/gone one.tex" + "\" -r");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, folder / "My Files/gone one.tex" + " not found.");
}

TEST_F(CommandLineTest, ACommandLineToRunIsExpandedAndKeepsItsNames)
{
    std::string a = WriteTexFile("a.tex", Lines(3)), b = WriteTexFile("b.tex", Lines(9));
    StartFrame({a});
    // %P has to become the folder of a.tex, where b.tex lies too; otherwise the file would not be
    // found.
    std::string line = "\"%P/b.tex\" -G(0,4,3)";
    // The message carries a bare pointer. Sending returns only after the frame has handled it, and
    // the string outlives the call.
    SendMessage(FrameHandle, UM_RUN_COMMAND_LINE, 0, reinterpret_cast<LPARAM>(line.c_str()));
    RunUntilIdle();
    ASSERT_EQ(Active(), Document(b));
    EXPECT_EQ(Active()->Buffer.CurLine, 3);
    EXPECT_EQ(Active()->Buffer.CurCol, 3);
}

TEST_F(CommandLineTest, ADocumentsFileNameOpensAsItStandsNeverAsSwitches)
{
    std::string odd = WriteTexFile("notes -R -G(1,2,3).tex", "notes\n");
    StartFrame();
    // The name looks like a line with switches and lacks its extension. Read as a command line it
    // would set read-only and a position instead of opening this file.
    Settings.CommandLineBuffer->Text = folder / "notes -R -G(1,2,3)";
    SendMessage(FrameHandle, UM_OPEN_NAMED_FILE, 0, 0);
    RunUntilIdle();
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Active()->FileName, odd) << "the default extension is added";
    EXPECT_FALSE(Active()->GetStatusFlags() & StatusReadOnly);
    EXPECT_EQ(Settings.CommandLineBuffer->Text, folder / "notes -R -G(1,2,3)") << "the buffer stays";
}

TEST_F(CommandLineTest, HandedOverLinesInOneBlockAtomsAndBoundedPieces)
{
    std::string a = WriteTexFile("a.tex", Lines(30)), b = WriteTexFile("b.tex", Lines(30));
    StartFrame();
    // One whole line in a memory block, as a second instance sends it.
    std::string line = a + " -G(0,12,0)";
    // One byte more than the text, for the terminating zero that the copy below includes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(line.size() + 1));
    std::memcpy(GlobalLock(block), line.c_str(), line.size() + 1);
    GlobalUnlock(block);
    EXPECT_EQ(SendMessage(FrameHandle, UM_PASS_COMMAND_LINE, 0, MAKELONG(block, 0)), 1);
    // The sender keeps ownership of the block and frees it before the loop runs, so the frame must
    // have copied the line by the time the message returns.
    GlobalFree(block);
    RunUntilIdle();
    ASSERT_EQ(Active(), Document(a));
    EXPECT_EQ(Active()->Buffer.CurLine, 11);

    // The older atom form.
    ATOM atom = GlobalAddAtom((b + " -G(0,7,0)").c_str());
    ASSERT_NE(atom, 0);
    EXPECT_EQ(SendMessage(FrameHandle, UM_PASS_COMMAND_LINE, atom, 0), 1);
    // The atom, passed in wParam with lParam 0, is also given back before the loop runs, so the
    // same rule holds for it.
    GlobalDeleteAtom(atom);
    RunUntilIdle();
    ASSERT_EQ(Active(), Document(b));
    EXPECT_EQ(Active()->Buffer.CurLine, 6);

    // The older piece form: six characters a piece, beyond the buffer's capacity dropped.
    EXPECT_EQ(SendMessage(FrameHandle, UM_PASS_COMMAND_LINE, 0, 0), 1);
    // The name comes first, so it survives the cut at the capacity. The filler is a switch without
    // effect, so wherever the cut falls the line still just opens b.
    std::string text = b + " ";
    while (text.size() < 12000)
        text += "-x ";
    for (std::size_t at = 0; at < text.size(); at += 6) {
        // Zeroed for each piece, so a short last piece is padded with zeros.
        char p[6] = {};
        std::memcpy(p, text.data() + at, std::min<std::size_t>(6, text.size() - at));
        // The first two characters travel in wParam and the other four in lParam, low byte first.
        // The casts to BYTE keep a character above 127 from spreading its sign into the bits of
        // its neighbours.
        WPARAM w = static_cast<BYTE>(p[0]) | (static_cast<BYTE>(p[1]) << 8);
        LPARAM l = static_cast<LPARAM>(static_cast<BYTE>(p[2]) | (static_cast<BYTE>(p[3]) << 8) |
                                       (static_cast<BYTE>(p[4]) << 16) | (static_cast<DWORD>(static_cast<BYTE>(p[5])) << 24));
        SendMessage(FrameHandle, UM_COMMAND_LINE_CHUNK, w, l);
    }
    // One character short of the capacity: what goes beyond is dropped and the beginning stays
    // intact.
    EXPECT_EQ(Settings.CommandLineBuffer->Text.size(), CommandLineBuffer::Capacity - 1);
    EXPECT_EQ(Settings.CommandLineBuffer->Text, text.substr(0, CommandLineBuffer::Capacity - 1));
    SendMessage(FrameHandle, UM_COMMAND_LINE_END, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(Active(), Document(b));
    // The end message uses up the collected text, so the next line starts with an empty buffer.
    EXPECT_TRUE(Settings.CommandLineBuffer->Text.empty());

    // Messages that arrive while a line is processed (its waits dispatch them) do not change it.
    for (DocumentWindow* d : Documents())
        SendMessage(d->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    Settings.CommandLineBuffer->Text = a + " " + b;
    // These two are only posted, while the end message is sent and handled at once. They are
    // therefore still queued when the processing of the line begins.
    PostMessage(FrameHandle, UM_PASS_COMMAND_LINE, 0, 0);
    PostMessage(FrameHandle, UM_COMMAND_LINE_CHUNK, 'z' | ('z' << 8), 0);
    SendMessage(FrameHandle, UM_COMMAND_LINE_END, 0, 0);
    RunUntilIdle();
    // Both names open, so the line was worked on apart from the buffer that the queued messages
    // change.
    EXPECT_TRUE(Document(a) && Document(b));
    EXPECT_EQ(Settings.CommandLineBuffer->Text, "zz") << "the pieces of a next line collect anew";

    // A line that arrives before start-up is complete waits for it.
    StartUpPending = true;
    std::string c = WriteTexFile("c.tex", "c\n");
    block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(c.size() + 1));
    std::memcpy(GlobalLock(block), c.c_str(), c.size() + 1);
    GlobalUnlock(block);
    // The line is accepted with 1 although it cannot run yet, so the sender can free its block as
    // usual.
    EXPECT_EQ(SendMessage(FrameHandle, UM_PASS_COMMAND_LINE, 0, MAKELONG(block, 0)), 1);
    GlobalFree(block);
    EXPECT_EQ(Document(c), nullptr);
    // With the buffer empty, the name can come only from the line that was kept waiting.
    Settings.CommandLineBuffer->Text.clear();
    Frame().ProcessStartUpCommandLine();
    RunUntilIdle();
    EXPECT_EQ(Active(), Document(c));
}

}  // namespace
