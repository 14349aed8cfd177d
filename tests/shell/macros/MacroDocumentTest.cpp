// Macros on a real document of the frame: what the commands do to the text, the caret and
// the selection, and what the documents write to the macro output file.
#include "tests/shell/ShellFixture.h"

#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/startup/DataFile.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/macros/MacroInterpreter.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs macros through ExecuteMacro on a document in a started frame, with the keywords of the data
// file loaded. Message box texts are collected instead of shown, so a test can assert that a macro
// raised none. Each test starts its own frame; SetUp opens no document.
class MacroDocumentTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
        // The sink captures this fixture, so TearDown has to take it out again before the object
        // goes away.
        SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { boxes.push_back(text); });
    }
    void TearDown() override
    {
        // The output file belongs to the interpreter, not to one macro run, so a test that stopped
        // before CloseOutput would otherwise leave it open for the next one.
        CloseMacroOutput();
        SetStandardBoxSink({});
        ShellFixture::TearDown();
        // Freed last, so the keyword tables still exist while the base fixture tears down.
        FreeDataFileTables();
    }

    std::string Text()
    {
        TextBuffer& b = Active()->Buffer;
        std::string text;
        for (LONG n = 0; n <= b.LineCount; ++n) {
            const char* line = b.GetLineText(n);
            text += (line ? line : "") + std::string(n < b.LineCount ? "\n" : "");
        }
        return text;
    }

    std::vector<std::string> boxes;
};

TEST_F(MacroDocumentTest, CommandsChangeTheTextCaretAndSelection)
{
    struct Case {
        const char* Macro;
        const char* Text;  // the document after the macro (the file ends with a line end)
        LONG Line, Column, Mode;
    };
    const std::string start = "\\section{Intro}\nSome bold words.\nEnd.\n";
    // GOTOCol(7) lands inside "bold", and Surround still wraps the whole word. NewLineIfNotAtStart
    // changes nothing at column 0. GOTOLine(16000000) stops at index 3, the empty line after the
    // last line end.
    const Case cases[] = {
        {"GOTOLine(2);GOTOCol(6);InsertText('very ')", "\\section{Intro}\nSome very bold words.\nEnd.", 1, 10, 0},
        {"GOTOLine(2);GOTOCol(5);NewLine", "\\section{Intro}\nSome\n bold words.\nEnd.", 2, 0, 0},
        {"GOTOLine(3);NewLineIfNotAtStart", "\\section{Intro}\nSome bold words.\nEnd.", 2, 0, 0},
        {"GOTOLine(2);GOTOCol(7);Surround('\\textbf','{','}')", "\\section{Intro}\nSome \\textbf{bold} words.\nEnd.", 1, 5, 2},
        {"GOTOLine(1);GOTOCol(3);SelectWord(1,'\\')", "\\section{Intro}\nSome bold words.\nEnd.", 0, 0, 1},
        {"GOTOLine(16000000)", "\\section{Intro}\nSome bold words.\nEnd.", 3, 0, 0},
        {"GOTOLine(2);SkipNonBlanks(0);SkipBlanks(0)", "\\section{Intro}\nSome bold words.\nEnd.", 1, 5, 0},
        {"GOTOLine(2);SelectLine(1)", "\\section{Intro}\nSome bold words.\nEnd.", 1, 0, 1},
        {"GOTOLine(2);SetBookmark(3);GOTOLine(3);GOTOBookmark(3);InsertText('>')", "\\section{Intro}\n>Some bold words.\nEnd.", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Macro);
        // A new file and frame for each case keep edits, selections and bookmarks of one macro
        // from reaching the next.
        StartFrame({WriteTexFile("doc.tex", start)});
        ASSERT_NE(Active(), nullptr);
        // The caret starts at the top, whatever position the file remembers.
        EXPECT_TRUE(ExecuteMacro(std::string("GOTOLine(1);GOTOCol(1);") + c.Macro));
        RunUntilIdle();
        TextBuffer& b = Active()->Buffer;
        EXPECT_EQ(Text(), std::string(c.Text) + "\n");
        EXPECT_EQ(b.CurLine, c.Line);
        EXPECT_EQ(b.CurCol, c.Column);
        EXPECT_EQ(b.SelectionMode, c.Mode);
        // Some macros have edited the text, so the modified mark is cleared before the frame
        // closes.
        EXPECT_TRUE(ExecuteMacro("SetModified(0)"));
        CloseFrame();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MacroDocumentTest, TheDocumentWritesItsSelectionToTheSharedOutputFile)
{
    StartFrame({WriteTexFile("doc.tex", "first\nsecond\nthird\n")});
    ASSERT_NE(Active(), nullptr);
    std::string out = folder / "out.txt";
    // Write adds no line end, so "[" and the selected line share a line, and SelectLine(1) takes
    // the line end of "second" along. The WriteSelection after CloseOutput must neither reach the
    // file nor raise a box.
    EXPECT_TRUE(ExecuteMacro("OutputFile('" + out + "');Write('[');GOTOLine(2);GOTOCol(1);SelectLine(1);WriteSelection;"
                             "WriteLine(']');CloseOutput;WriteSelection"));
    EXPECT_FALSE(MacroOutputOpen());
    EXPECT_EQ(ReadBack(out), "[second\n]\n");  // the configured line end is LF
    EXPECT_TRUE(boxes.empty());
}

}  // namespace

namespace {
// Ctrl+Enter runs string parameter 7 as a macro, and an active string's macro text reaches the
// interpreter through the frame, both on the active document.
TEST_F(MacroDocumentTest, CtrlEnterAndAnActiveStringRunTheirMacros)
{
    StartFrame({WriteTexFile("keys.tex", "Text.\n")});
    ASSERT_NE(nullptr, Active());
    SetStringParameter(7, "[GOTOLine(1);GOTOCol(1);InsertText('seven ')]");
    InjectKey(VK_RETURN, kCtrl);
    RunUntilIdle();
    EXPECT_EQ("seven Text.", Text().substr(0, Text().find('\n')));

    const char active[] = "[GOTOLine(1);GOTOCol(1);InsertText('active ')]";
    // SendMessage returns only after the frame has handled the message, so a pointer to a local
    // array is enough.
    SendMessage(Frame().Handle, UM_RUN_ACTIVE_STRING, 0, reinterpret_cast<LPARAM>(active));
    RunUntilIdle();
    // The second macro inserts in front of the first one's text, which shows that both worked on
    // the same document.
    EXPECT_EQ("active seven Text.", Text().substr(0, Text().find('\n')));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}
}  // namespace
