// The macro interpreter against the shipped data file's keywords, with the frame and the
// active document played by recording windows that note every request they get: which
// messages each command sends with which arguments, the error reports with their position
// marker, the stop command, Esc during a long macro, the output file and the string
// parameters.
#include "shell/macros/MacroInterpreter.h"

#include "core/menus/MenuModel.h"
#include "core/services/Busy.h"
#include "core/services/DdeClientRequest.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/ParameterExpansion.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/FindSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/StringParameterLists.h"
#include "core/startup/DataFile.h"
#include "editor/DocumentRequests.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowsTest.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// A null pointer becomes null without quotes, so a trace tells it from an empty text, which would
// be "". Quotes inside the text are not escaped.
std::string Str(LPARAM p) { return p ? std::string("\"") + reinterpret_cast<const char*>(p) + "\"" : "null"; }

// The length is bounded by GlobalSize because the block may be larger than its text or lack a
// terminator. The block is unlocked but not freed; that stays with the caller.
std::string Block(HGLOBAL h)
{
    if (!h)
        return "none";
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return s;
}

// Flattens a DDE request into one line for the trace, with "-" for a null string and the data in
// brackets. It has to run while the message is being handled, and the data is copied into the text
// before the block is freed, so a request can be described only once.
std::string DdeText(const char* name, LPARAM p)
{
    const auto& r = *reinterpret_cast<const DdeClientRequest*>(p);
    auto s = [](LPCSTR t) { return t ? std::string(t) : std::string("-"); };
    std::string text = std::string(name) + " op" + std::to_string(r.Operation) + " wait" + std::to_string(r.Wait) + " c"
                       + std::to_string(r.ConnectTimeout) + " r" + std::to_string(r.ResponseTimeout) + " " + s(r.Service)
                       + "|" + s(r.Topic) + "|" + s(r.Item) + " [" + Block(r.Data) + "]";
    if (r.Data)
        GlobalFree(r.Data);  // the receiver owns the block
    return text;
}

// The command code that sends a document message (Center, Bottom and Top share 35).
int CodeOf(UINT m)
{
    switch (m) {
    case UM_WRITE_BLOCK: return 8;
    case UM_SELECT_WORD_AT_CARET: return 34;
    case UM_POSITION_CARET_LINE: return 35;
    case UM_SET_MARGIN_FROM_WIDTH: return 38;
    case UM_WRITE_TO_OUTPUT: return 39;
    // The remaining messages form two rows on either side of UM_WRITE_BLOCK. Below it, codes count
    // up from 9 at UM_GOTO_COLUMN; above it, from 15 at UM_SET_EXTENSION. A message added inside a
    // row shifts the codes after it.
    default: return m < UM_WRITE_BLOCK ? static_cast<int>(m - UM_GOTO_COLUMN) + 9 : static_cast<int>(m - UM_SET_EXTENSION) + 15;
    }
}

// Plays the frame and the active document with recording windows. Handlers turn each request into
// a line of text in one shared trace, so the order of requests across both windows and the help
// call can be compared, while message boxes go to a separate list. A test runs a macro and
// compares the two lists; those that run several macros clear the lists in between.
class MacroInterpreterTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
        Settings.StringParameterLists = NewStringParameterLists();
        Settings.FindSettings = NewFindSettings();
        Settings.MenuModel = NewMenuModel();
        // Caption and text are joined with ": ", so the expected box strings in the tests contain
        // that separator.
        SetStandardBoxSink([this](const char* caption, const char* text, unsigned, int, int) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
        SetMacroHelpCall([this](HWND owner, const char* file, UINT command, const char* data) {
            // The owner is compared with FrameHandle when the call arrives, so a help window owned
            // by anything else shows up as "?" in the trace.
            trace.push_back("help " + std::string(owner == FrameHandle ? "frame " : "? ") + file + " " + std::to_string(command)
                            + " " + (data ? std::string("\"") + data + "\"" : "null"));
        });
        frame = windows.Create("frame");
        document = windows.Create("document");
        FrameHandle = frame;
        ActiveDocumentHandle = document;
        FrameAlive = true;
        // Covers the whole range of document messages. The lambda takes m by value; a reference
        // would outlive the loop variable.
        for (UINT m = UM_GOTO_COLUMN; m <= UM_WRITE_TO_OUTPUT; ++m)
            windows.On(document, m, [this, m](HWND, WPARAM w, LPARAM l) { return NoteDocument(m, w, l); });
        windows.On(document, UM_GET_TEXT_BLOCK, [this](HWND, WPARAM, LPARAM) -> LRESULT {
            trace.push_back("get block");
            // Six bytes hold "block" and its terminator. The text reappears in the trace of the
            // DDE commands that were given no data of their own.
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
            std::memcpy(GlobalLock(h), "block", 6);
            GlobalUnlock(h);
            return h;
        });
        for (UINT m : {UM_DDE_TRANSACT, UM_DDE_OPEN, UM_DDE_EXECUTE, UM_DDE_POKE, UM_DDE_REQUEST})
            windows.On(frame, m, [this, m](HWND, WPARAM, LPARAM l) -> LRESULT {
                // Indexed by the distance from UM_DDE_TRANSACT: open is 4 and request is 7. The
                // empty names fill the distances 1 to 3, which are not registered in this loop.
                static const char* names[] = {"transact", "", "", "", "open", "execute", "poke", "request"};
                trace.push_back(DdeText(names[m - UM_DDE_TRANSACT], l));
                return 0;
            });
        windows.On(frame, UM_DDE_CLOSE, [this](HWND, WPARAM, LPARAM) -> LRESULT { trace.push_back("dde close"); return 0; });
        windows.On(frame, UM_SYNC, [this](HWND, WPARAM, LPARAM) -> LRESULT { trace.push_back("sync"); return 0; });
        windows.On(frame, UM_RUN_COMMAND_LINE, [this](HWND, WPARAM, LPARAM l) -> LRESULT {
            trace.push_back("command line " + Str(l));
            return 0;
        });
        windows.On(frame, WM_COMMAND, [this](HWND, WPARAM w, LPARAM) -> LRESULT {
            // Shown relative to the base 0xA000, so the number in the trace is the position of the
            // item in its menu.
            trace.push_back("command " + std::to_string(w - 0xA000));
            return 0;
        });
    }

    void TearDown() override
    {
        CloseMacroOutput();
        // Both callbacks capture this fixture and are removed before it is destroyed.
        SetMacroHelpCall({});
        SetStandardBoxSink({});
        FrameAlive = false;
        FrameHandle = 0;
        ActiveDocumentHandle = 0;
        // The tests with Esc or a cancelled prompt leave this flag set, and it is shared by the
        // whole program.
        CancelRequested = false;
        Settings.MenuModel.reset();
        Settings.FindSettings.reset();
        Settings.StringParameterLists.reset();
        FreeDataFileTables();
        WindowsTest::TearDown();
    }

    // Writes one trace line per document message. What lParam means depends on the message: a
    // text, a pointer to the surround strings, or a plain number. Texts are copied at once, since
    // the pointer need only be valid during the call.
    LRESULT NoteDocument(UINT m, WPARAM w, LPARAM l)
    {
        std::string t = "doc " + std::to_string(CodeOf(m)) + " w" + std::to_string(w) + " ";
        switch (m) {
        case UM_SET_EXTENSION:
        case UM_INSERT_FILE:
        case UM_INSERT_STRING:
        case UM_SELECT_WORD_AT_CARET:
        case UM_WRITE_TO_OUTPUT:
            t += Str(l);
            break;
        case UM_SURROUND_SELECTION_END:
        case UM_SURROUND_SELECTION: {
            const auto* r = reinterpret_cast<const SurroundStrings*>(l);
            // UM_SURROUND_SELECTION carries six parts and the other message three. The comma is
            // left out only after the sixth part, so a trace of three parts ends in a comma.
            for (int i = 0; i < (m == UM_SURROUND_SELECTION ? 6 : 3); ++i)
                t += Str(reinterpret_cast<LPARAM>(r->Parts[i])) + (i < 5 ? "," : "");
            break;
        }
        default:
            t += std::to_string(l);
        }
        trace.push_back(t);
        // Called after the request is in the trace, so a test can act in the middle of a macro,
        // for instance by injecting a key.
        if (onDocument)
            onDocument(m);
        return 0;
    }

    RecordingWindows windows;
    HWND frame = 0;
    HWND document = 0;
    std::vector<std::string> trace;
    std::vector<std::string> boxes;
    std::function<void(UINT)> onDocument;
};

// The message a document gets for each command: "doc <code> w<wParam> <lParam>", numbered by
// the command codes of the keywords (9 GOTOCol .. 39 WriteDocument).
TEST_F(MacroInterpreterTest, CommandsSendTheirRequestsWithTheirArguments)
{
    struct Case {
        const char* Macro;
        std::vector<std::string> Trace;
    };
    // An empty string argument mostly arrives as null, but HelpKey passes a single blank. DDE
    // times are given in seconds and sent in milliseconds, so 5 becomes c5000. An execute command
    // with empty data first fetches a text block from the document, which "get block" records, and
    // the prefix and suffix are put around it: '<' and '>' give [<block>].
    const Case cases[] = {
        {"GOTOCol(1)", {"doc 9 w0 1"}},
        {"GOTOLine( 16000000 )", {"doc 10 w0 16000000"}},
        {"SelectLine(15);Sel(0)", {"doc 11 w0 15", "doc 12 w0 0"}},
        {"SetBookmark(9); GOTOBookmark(0)", {"doc 13 w0 9", "doc 14 w0 0"}},
        {"WriteSelection", {"doc 8 w0 0"}},
        {"SetExtension('.log');SetExtension('')", {"doc 15 w0 \".log\"", "doc 15 w0 null"}},
        {"InsertFile(\"a b.tex\")", {"doc 16 w0 \"a b.tex\""}},
        {"InsertText(|say \"hi\", then; stop|)", {"doc 17 w0 \"say \"hi\", then; stop\""}},
        {"NewLine;NewLineIfNotAtStart", {"doc 18 w0 0", "doc 19 w0 0"}},
        {"SetModified(1);SetReadOnly(0);SetNew(1);WatchFile(0)", {"doc 20 w0 1", "doc 21 w0 0", "doc 22 w0 1", "doc 23 w0 0"}},
        {"BeginUndoGroup(1);EndUndoGroup(0)", {"doc 24 w0 1", "doc 25 w0 0"}},
        {"SkipBlanks(1);SkipNonBlanks(0)", {"doc 26 w0 1", "doc 27 w0 0"}},
        {"Surround('\\textbf','{','}')", {"doc 28 w0 \"\\textbf\",\"{\",\"}\","}},
        {"ReplaceSurround('\\textit','{','}','\\textbf','{','}')",
         {"doc 29 w0 \"\\textit\",\"{\",\"}\",\"\\textbf\",\"{\",\"}\""}},
        {"ChangeSurround('','','','(','',')')", {"doc 29 w0 null,null,null,\"(\",null,\")\""}},
        {"SelectWord(1,'\\')", {"doc 34 w1 \"\\\""}},
        {"Center;Bottom;Top", {"doc 35 w0 0", "doc 35 w1 0", "doc 35 w2 0"}},
        {"MarginFromWidth(999)", {"doc 38 w999 0"}},
        {"WriteDocument(1,'%%end')", {"doc 39 w1 \"%%end\""}},
        {"Open('-G12 paper.tex')", {"command line \"-G12 paper.tex\""}},
        {"HelpContents('tarnel.hlp');HelpKey('latex.hlp','')", {"help frame tarnel.hlp 3 null", "help frame latex.hlp 257 \" \""}},
        {"HelpKey('latex.hlp','\\section')", {"help frame latex.hlp 257 \"\\section\""}},
        {"DDEExecuteOnce(1,5,999,'srv','top','[',']','go')", {"transact op1 wait1 c5000 r999000 srv|top|- [[go]]"}},
        {"DDEExecuteOnce(0,0,0,'srv','top','','','')", {"get block", "transact op1 wait0 c0 r0 srv|top|- [block]"}},
        {"DDERequestOnce(1,2,3,'srv','top','item')", {"transact op2 wait1 c2000 r3000 srv|top|item [none]"}},
        {"DDEOpen(7,'srv','top');DDEClose", {"open op0 wait0 c7000 r0 srv|top|- [none]", "dde close"}},
        {"DDEExecute(1,'<','>','')", {"get block", "execute op1 wait0 c1000 r0 -|-|- [<block>]"}},
        {"DDEPoke(2,'it','','','x')", {"poke op1 wait0 c2000 r0 -|-|it [x]"}},
        {"DDERequest(0,'it')", {"request op2 wait0 c0 r0 -|-|it [none]"}},
        {"Sync", {"sync"}},
        {"Delay(0);Stop;GOTOLine(1)", {}},
    };
    for (const Case& c : cases) {
        trace.clear();
        EXPECT_TRUE(ExecuteMacro(c.Macro)) << c.Macro;
        EXPECT_EQ(trace, c.Trace) << c.Macro;
    }
    // The list is not cleared between cases, so this covers every macro of the table.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MacroInterpreterTest, BracketsBlanksAndSeparatorsAroundACommand)
{
    // The opening and closing brackets need not match, empty commands between semicolons are
    // skipped, and a command without arguments may still have an empty pair of parentheses.
    for (const char* macro : {"[Center]", "{Center}", "[Center}  ", "Center;;; ;", "  Center  ", "Center()"}) {
        trace.clear();
        EXPECT_TRUE(ExecuteMacro(macro)) << macro;
        EXPECT_EQ(trace, std::vector<std::string>{"doc 35 w0 0"}) << macro;
    }
    trace.clear();
    // "Sel" ends in a letter and is followed by one, so "SelectLine" is never taken for it.
    EXPECT_TRUE(ExecuteMacro("SelectLine(2)"));
    EXPECT_EQ(trace, std::vector<std::string>{"doc 11 w0 2"});
}

TEST_F(MacroInterpreterTest, ErrorsShowTheMessageAndWhereTheTextWentWrong)
{
    struct Case {
        const char* Macro;
        const char* Message;
        const char* Marked;
        std::vector<std::string> Trace;  // what ran before the error
    };
    // The mark " ^^^" stands where reading stopped, after any blanks skipped. Digits are read
    // until the value exceeds the maximum: for 16000000, seven nines are still below it and the
    // eighth gives 99999999, so the mark follows the eighth digit. With the maximum 600000, 214748
    // is still in range and 2147483 is not, so Delay stops after seven digits.
    const Case cases[] = {
        {"Center Top", "a keyword without arguments", "Center  ^^^Top", {}},
        {"GOTOLine(x)", "a number is expected", "GOTOLine( ^^^x)", {}},
        {"GOTOLine(-1)", "a number is expected", "GOTOLine( ^^^-1)", {}},
        {"GOTOLine(16000001)", "out of range [1 ... 16000000]", "GOTOLine(16000001 ^^^)", {}},
        // 32-bit limits: the digits stop once the value passes the maximum, and nothing overflows.
        {"GOTOLine(99999999999999999999)", "out of range [1 ... 16000000]", "GOTOLine(99999999 ^^^999999999999)", {}},
        {"GOTOLine(0)", "out of range [1 ... 16000000]", "GOTOLine(0 ^^^)", {}},
        {"Delay(2147483648)", "out of range [0 ... 600000]", "Delay(2147483 ^^^648)", {}},
        {"GOTOLine", "\"(\" is expected", "GOTOLine ^^^", {}},
        {"GOTOLine(1", "\")\" is expected", "GOTOLine(1 ^^^", {}},
        {"GOTOLine(1) Center", "after \")\"", "GOTOLine(1)  ^^^Center", {}},
        {"SetParameter(1 'x')", "a \",\" is expected after a number", "SetParameter(1  ^^^'x')", {}},
        {"HelpKey('a' 'b')", "a \",\" is expected after a string", "HelpKey('a'  ^^^'b')", {}},
        {"InsertText('abc)", "not closed", "InsertText('abc) ^^^", {}},
        {"InsertText(", "not closed", "InsertText( ^^^", {}},
        {"Center; Frobnicate(1)", "unknown keyword", "Center;  ^^^Frobnicate(1)", {"doc 35 w0 0"}},
        {"gOTOLine(3)", "unknown keyword", " ^^^gOTOLine(3)", {}},  // the first letter's case counts
        {"MenuItem('')", "menu item text is empty", "MenuItem('') ^^^", {}},
        {"MenuItem('Nothing')", "no menu item with this text", "MenuItem('Nothing') ^^^", {}},
        {"PopupItem('x','')", "name or the item text is empty", "PopupItem('x','') ^^^", {}},
        {"PopupItem('Nowhere','a')", "no popup menu with this name", "PopupItem('Nowhere','a') ^^^", {}},
    };
    for (const Case& c : cases) {
        trace.clear();
        boxes.clear();
        EXPECT_FALSE(ExecuteMacro(c.Macro)) << c.Macro;
        ASSERT_EQ(boxes.size(), 1u) << c.Macro;
        const std::string& box = boxes[0];
        EXPECT_EQ(box.rfind("Tarnel : Macro Error: ", 0), 0u) << box;
        EXPECT_NE(box.find(c.Message), std::string::npos) << box;
        // The marked macro text follows a blank line in the box. Only its beginning is compared.
        EXPECT_NE(box.find(std::string("\r\n\r\n") + c.Marked), std::string::npos) << box;
        // Commands before the error have already run and are not taken back, as with Center in
        // front of the unknown keyword.
        EXPECT_EQ(trace, c.Trace) << c.Macro;
    }
}

TEST_F(MacroInterpreterTest, StopEndsTheMacroWhateverFollows)
{
    // The text after Stop would be a syntax error if it were read, so the empty box list shows
    // that parsing ends there.
    EXPECT_TRUE(ExecuteMacro("GOTOLine(2); Stop this is not parsed ((; GOTOLine(3)"));
    EXPECT_EQ(trace, std::vector<std::string>{"doc 10 w0 2"});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MacroInterpreterTest, EscCancelsALongMacroBetweenCommands)
{
    std::string macro;
    for (int i = 0; i < 1000; ++i)
        macro += "InsertText('x');";
    int inserts = 0;
    // The hook refers to locals of this test, so no macro may run on the document once the body
    // has ended. The count rises only for insert messages, and comparing with exactly 10 sends Esc
    // once.
    onDocument = [&](UINT m) {
        if (m == UM_INSERT_STRING && ++inserts == 10)
            InjectKey(VK_ESCAPE);
    };
    EXPECT_TRUE(ExecuteMacro(macro));  // a cancel is no error
    EXPECT_TRUE(CancelRequested);
    EXPECT_GE(inserts, 10);
    // The cancel may take a few commands to be noticed, but nowhere near the 1000 in the macro.
    EXPECT_LT(inserts, 20);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cancelled"), std::string::npos);
}

TEST_F(MacroInterpreterTest, WritesTheOutputFileAndReadsAParameterThroughTheExpansion)
{
    ScratchFolder folder;
    std::string out = folder.Write("out.txt", "old contents that must go");
    // Text written before OutputFile or after CloseOutput is dropped, and the existing contents
    // are replaced. The bars inside the quotes are ordinary characters, and SetParameter stores %3
    // as it stands.
    EXPECT_TRUE(ExecuteMacro("WriteLine('before open');OutputFile('" + out + "');Write('a;b');WriteLine('|c|');"
                             "SetParameter(3,'from %3');CloseOutput;Write('after close')"));
    EXPECT_EQ(ScratchFolder::Read(out), "a;b|c|\r\n");
    EXPECT_EQ(CurrentStringParameter(*Settings.StringParameterLists, 3), "from %3");

    // The frame expands a macro's %-parameters before it runs: here %3 becomes its value.
    windows.On(frame, UM_EXPAND_PARAMETERS, [](HWND, WPARAM w, LPARAM l) -> LRESULT {
        auto* r = reinterpret_cast<ParameterExpansionRequest*>(l);
        std::string s = r->Source;
        // The macro must contain "%3", since replace throws when find returns npos.
        s.replace(s.find("%3"), 2, CurrentStringParameter(*Settings.StringParameterLists, 3));
        EXPECT_EQ(w, ExpandForMacro);
        EXPECT_EQ(r->DestinationSize, 2555u);
        std::strcpy(r->Destination, s.c_str());
        r->Result = 1;
        return 0;
    });
    EXPECT_TRUE(ExpandAndExecuteMacro("[InsertText('%3')]"));
    // The value of parameter 3 itself contains "%3" and arrives unchanged, so the result of an
    // expansion is not expanded again.
    EXPECT_EQ(trace, std::vector<std::string>{"doc 17 w0 \"from %3\""});
}

TEST_F(MacroInterpreterTest, FileCommandsTakeTheirNameLiterally)
{
    ScratchFolder folder;
    // A name with quotes, ";" and shell syntax is one file name, never a command.
    const std::string name = "a 'b'; $(touch pwned) `touch pwned2`.txt";
    // The name contains single quotes, so bars delimit the string. Its semicolon must not end the
    // command; a name cut short there or at a quote would show in the folder listing.
    EXPECT_TRUE(ExecuteMacro("OutputFile(|" + folder.Path() + "/" + name + "|);Write('x');CloseOutput"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{name});
    EXPECT_EQ(ScratchFolder::Read(folder / name), "x");
}

TEST_F(MacroInterpreterTest, AnOutputFileThatCannotBeCreatedIsAWarningNotAMacroError)
{
    // The failed OutputFile shows one box and the macro goes on: WriteLine has no file to write to
    // and adds no second box, and GOTOLine still reaches the document.
    EXPECT_TRUE(ExecuteMacro("OutputFile('/nonexistent-folder/out.txt');WriteLine('lost');GOTOLine(4)"));
    EXPECT_FALSE(MacroOutputOpen());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("/nonexistent-folder/out.txt cannot be created"), std::string::npos);
    EXPECT_EQ(trace, std::vector<std::string>{"doc 10 w0 4"});
}

TEST_F(MacroInterpreterTest, StringParameterListsKeepNineOlderDistinctEntries)
{
    auto& list = Settings.StringParameterLists->Lists[5];
    // Setting "a" moves it to the front, removes its older copy and drops the empty entry, which
    // leaves "a" and "b".
    list = {"b", "", "a"};
    EXPECT_TRUE(ExecuteMacro("SetParameter(5,'a')"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    for (int i = 0; i < 12; ++i)
        SetStringParameter(5, "v" + std::to_string(i));
    // One current value and nine older ones: after v0 to v11 the list holds v11 down to v2, and
    // "a" and "b" are gone as well.
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "v11");
    EXPECT_EQ(list.back(), "v2");
    // Setting an empty value on a list with only an empty entry leaves no entries at all.
    list = {""};
    SetStringParameter(5, "");
    EXPECT_TRUE(list.empty());
}

TEST_F(MacroInterpreterTest, FindAndReplaceTextSetTheFindSettings)
{
    FindSettings& find = *Settings.FindSettings;
    // Starts at a nonzero count so that the later check for 0 proves the macro reset it.
    find.FoundCount = 7;
    EXPECT_TRUE(ExecuteMacro("ReplaceWith('\\textbf');Find('\\emph')"));
    EXPECT_EQ(find.SearchText, "\\emph");
    EXPECT_EQ(find.ReplaceText, "\\textbf");
    EXPECT_EQ(find.ReplaceMode, 0);
    EXPECT_EQ(find.FoundCount, 0);
    EXPECT_TRUE(ExecuteMacro("Find(" + std::string("'") + std::string(300, 'x') + "')"));
    // A search text longer than 286 characters is cut without an error.
    EXPECT_EQ(find.SearchText.size(), 286u);
}

TEST_F(MacroInterpreterTest, WithoutADocumentDocumentCommandsDoNothing)
{
    ActiveDocumentHandle = 0;
    // The DDE commands here normally go to the frame, yet they too send nothing without an active
    // document, and the macro still succeeds.
    EXPECT_TRUE(ExecuteMacro("GOTOLine(3);InsertText('x');DDERequest(1,'it');DDEExecute(1,'','','')"));
    EXPECT_TRUE(trace.empty());
}

TEST_F(MacroInterpreterTest, MenuItemsRunByTheirTextIgnoringCase)
{
    MenuModel& model = *Settings.MenuModel;
    MenuItemDef first, second;
    first.Flags = MenuItemMacro;
    first.MenuText = "&Run LaTeX";
    second.Flags = MenuItemMacro;
    second.MenuText = "Bib&TeX";
    // The model stores pointers to these local items, so they must be cleared again before the
    // test returns; the fixture destroys the model only later.
    model.Items[1] = &first;
    model.Items[2] = &second;
    // This is the index of the last item, not a count, and LastPopupIndex below works the same
    // way: 0 with one popup.
    model.LastItemIndex = 2;
    model.Popups[0].Name = "Math";
    MenuItemDef sep, item;
    sep.Flags = MenuItemSeparator;
    item.Flags = MenuItemMacro;
    item.MenuText = "Fraction";
    model.Popups[0].Items = {sep, item};
    model.LastPopupIndex = 0;
    // Case is ignored, but the "&" belongs to the text and has to be given. "Fraction" is at index
    // 1 behind the separator, hence "command 1".
    EXPECT_TRUE(ExecuteMacro("MenuItem('bib&tex');PopupItem('MATH','fraction')"));
    EXPECT_EQ(trace, (std::vector<std::string>{"command 2", "command 1"}));
    EXPECT_EQ(model.CurrentPopup, 0);
    model.Items = {};
}

TEST_F(MacroInterpreterTest, KeywordsOfTheDataFileFitTheirCommands)
{
    int keywords = 0;
    for (const auto& chain : Settings.DataFileTables->KeywordChains)
        for (const MacroKeyword& k : chain) {
            EXPECT_TRUE(KeywordFitsCommand(k.Code, k.LastArgument, k.Numeric)) << k.Name;
            ++keywords;
        }
    // The data file must supply as many keywords as there are command codes, so adding a code also
    // needs a keyword there.
    EXPECT_EQ(keywords, MacroCodeCount);
    // A keyword that declares a text where the command takes a number is refused.
    std::array<bool, 8> textArgument{};
    EXPECT_FALSE(KeywordFitsCommand(MacroGotoLine, 0, textArgument));
    EXPECT_FALSE(KeywordFitsCommand(MacroCenter, 0, textArgument));
    // MacroCodeCount is one past the last code and is refused whatever its arguments.
    EXPECT_FALSE(KeywordFitsCommand(MacroCodeCount, -1, textArgument));
}

TEST_F(MacroInterpreterTest, PromptsSetParametersOrCancelTheRun)
{
    {
        // The block limits the prepared answers to this macro; the later prompts are dialogs
        // driven by injected input.
        BoxAnswers answers;
        answers.Answer(IDOK).Answer(IDCANCEL);
        EXPECT_TRUE(ExecuteMacro("MessageBox('Go on?');GOTOLine(1);MessageBox('Really?');GOTOLine(2)"));
        ASSERT_EQ(answers.Boxes().size(), 2u);
        EXPECT_EQ(answers.Boxes()[0].Caption, "Tarnel - Prompt");
        EXPECT_EQ(answers.Boxes()[0].Text, "Go on?");
        // The mask lets the box carry further style bits without failing the test.
        EXPECT_EQ(answers.Boxes()[0].Style & (MB_OKCANCEL | MB_ICONEXCLAMATION), MB_OKCANCEL | MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(CancelRequested);
    EXPECT_EQ(trace, std::vector<std::string>{"doc 10 w0 1"});

    // The refused prompt left the flag set, so it is cleared for the next macro to start
    // uncancelled.
    CancelRequested = false;
    trace.clear();
    // The steps are prepared first because ExecuteMacro does not return until the dialog has
    // closed.
    RunStepsInModalLoop({[] { InjectText("chapter"); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(ExecuteMacro("InputParameter(4,'Which part?');InsertText('ok')"));
    EXPECT_EQ(CurrentStringParameter(*Settings.StringParameterLists, 4), "chapter");
    EXPECT_EQ(trace, std::vector<std::string>{"doc 17 w0 \"ok\""});

    trace.clear();
    RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
    EXPECT_TRUE(ExecuteMacro("InputParameter(4,'Which part?');InsertText('ok')"));
    EXPECT_TRUE(CancelRequested);
    // Esc leaves the value from the previous dialog in place, and the InsertText after the prompt
    // does not run.
    EXPECT_EQ(CurrentStringParameter(*Settings.StringParameterLists, 4), "chapter");
    EXPECT_TRUE(trace.empty());
}

TEST_F(MacroInterpreterTest, WaitsEndWhenTheFrameIsActiveOrOnEsc)
{
    SetActiveWindow(document);
    EXPECT_TRUE(ExecuteMacro("ActivateFrame"));
    EXPECT_EQ(GetActiveWindow(), frame);

    // The frame becomes active again through a message that the wait itself dispatches.
    SetActiveWindow(document);
    windows.On(document, WM_USER + 1, [this](HWND, WPARAM, LPARAM) -> LRESULT {
        SetActiveWindow(frame);
        return 0;
    });
    // Posted before the macro starts, so the message waits in the queue. WaitForFrame can end only
    // if it dispatches messages itself, which then activates the frame.
    PostMessage(document, WM_USER + 1, 0, 0);
    EXPECT_TRUE(ExecuteMacro("WaitForFrame;GOTOLine(5)"));
    EXPECT_EQ(trace, std::vector<std::string>{"doc 10 w0 5"});
    EXPECT_FALSE(CancelRequested);

    trace.clear();
    SetActiveWindow(document);
    // The key is addressed to the document because the frame is not the active window here.
    InjectKey(VK_ESCAPE, document);
    EXPECT_TRUE(ExecuteMacro("WaitForFrame;GOTOLine(6)"));
    EXPECT_TRUE(CancelRequested);
    EXPECT_TRUE(trace.empty());

    // The longest delay the data file allows ends at once on a cancel.
    CancelRequested = false;
    InjectKey(VK_ESCAPE, document);
    EXPECT_TRUE(ExecuteMacro("Delay(600000);GOTOLine(7)"));
    EXPECT_TRUE(CancelRequested);
    EXPECT_TRUE(trace.empty());
}

TEST_F(MacroInterpreterTest, ChangeFolderGoesThereOrShowsTheCurrentFolder)
{
    char saved[4096];
    // The working folder belongs to the whole process, so it is remembered here and restored at
    // the end, before the scratch folder goes out of scope.
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ScratchFolder folder;
    EXPECT_TRUE(ExecuteMacro("ChangeFolder('" + folder.Path() + "/');ChangeFolder('')"));
    char now[4096];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    // getcwd reports a path with symbolic links resolved, so the expected path is made canonical
    // first. The macro's trailing slash does not appear in it.
    EXPECT_EQ(std::string(now), std::filesystem::canonical(folder.Path()).string());
    // Only the empty argument shows a box; changing to a named folder is silent.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Tarnel : Current Directory is: \n\r\n\r" + std::string(now));
    ASSERT_EQ(chdir(saved), 0);
}

}  // namespace
