// The frame's TeX setup, conversion and active-string commands through the shipped menus:
// each dialog's change takes effect where it is used, in the documents of the running frame.
#include "tests/shell/ShellFixture.h"

#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/log/LogNavigation.h"
#include "shell/macros/MacroInterpreter.h"
#include "tests/support/DialogInput.h"
#include "tests/shell/log/LogTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
using namespace dialog_input;

class TeXOptionCommandsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ForgetLogDocument(nullptr);
        SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { infos.push_back(text); });
    }
    void TearDown() override
    {
        SetStandardBoxSink({});
        CloseMacroOutput();
        ShellFixture::TearDown();
    }
    static std::string Text(const TextBuffer& b)
    {
        std::string text;
        for (LONG n = 0; n < b.LineCount; ++n) {
            const char* line = b.GetLineText(n);
            text += (line ? line : "") + std::string("\n");
        }
        return text;
    }
    void Command(DocumentWindow& doc, int command)
    {
        SendMessage(doc.Handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
        RunUntilIdle();
    }
    std::vector<std::string> infos;
};

// A pair added in Delimiters Setup is a delimiter of the checker at once: closing the open
// scopes now ends the new one.
TEST_F(TeXOptionCommandsTest, ANewDelimiterPairIsUsedByTheChecker)
{
    StartFrame({WriteTexFile("bag.tex", "\\lbag x\n")});
    DocumentWindow* doc = Active();
    ASSERT_NE(doc, nullptr);
    doc->Buffer.MoveTo(7, 0);
    Command(*doc, CM_CLOSE_DELIMITERS);
    ASSERT_EQ(Text(doc->Buffer), "\\lbag x\n") << "no such pair yet";

    RunStepsInModalLoop({
        [] { Press(111); },  // Insert
        [] {
            TypeInto(125, "lbag");  // a command name, matched after the escape
            TypeInto(126, "rbag");
            TypeInto(130, ".tex");
            TypeInto(127, "100");
            Press(131);  // Enabled
        },
        [] { Press(133); },  // Control
        [] { PressOk(); },
    });
    Choose(MenuIdOfCommand(CM_DELIMITERS_SETUP));
    ASSERT_EQ(OpenDialogCount(), 0);
    const auto& pairs = Settings.DelimiterTable->Pairs;
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [](const DelimiterPair& p) { return p.Left == "lbag"; }));

    doc->Buffer.MoveTo(7, 0);
    Command(*doc, CM_CLOSE_DELIMITERS);
    EXPECT_NE(Text(doc->Buffer).find("\\rbag"), std::string::npos) << Text(doc->Buffer);
}

// A pattern added in LaTeX Error Messages is recognised by the next log navigation: the
// real pdflatex log of the paper fixture has a line that no shipped pattern finds.
TEST_F(TeXOptionCommandsTest, ANewLogPatternIsFoundByTheNavigation)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder);
    std::string log = RunPdfLaTeX(folder, "paper.tex", "", std::string(TARNEL_SOURCE_DIR) + "/data");
    StartFrame({folder / "paper.tex"});
    ASSERT_NE(Active(), nullptr);

    RunStepsInModalLoop({
        [] {
            SetFocus(Control(119));  // the patterns of type IV
            InjectKey(VK_END, kCtrl);
            InjectKey(VK_RETURN);
            InjectText("Output written on");
        },
        [] { PressOk(); },
    });
    Choose(MenuIdOfCommand(CM_LATEX_ERRORS_SETUP));
    ASSERT_EQ(OpenDialogCount(), 0);

    std::vector<std::string> found;
    for (int i = 0; i < 30; ++i) {
        Choose(MenuIdOfCommand(CM_NEXT_LOG_ERROR));
        DocumentWindow* logWindow = nullptr;
        for (DocumentWindow* d : Documents())
            if (d->FileName == log)
                logWindow = d;
        if (!logWindow || !LogDocument)
            break;
        const char* line = logWindow->Buffer.GetLineText(logWindow->Buffer.AnchorLine);
        found.push_back(line ? line : "");
        if (found.back().rfind("Output written on", 0) == 0)
            break;
    }
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back().substr(0, 26), "Output written on paper.pd") << found.size() << " stops";
    EXPECT_GT(found.size(), 10u) << "the shipped patterns still find the errors before it";
}

// A character-map entry confirmed with "Apply" comes back with the apply flag; the frame then
// converts the active document's lines with it, and Undo restores them.
TEST_F(TeXOptionCommandsTest, ApplyConvertsTheActiveDocumentAndUndoRestoresIt)
{
    const std::string text = "alpha\nbeta\n\ngamma\n";
    StartFrame({WriteTexFile("greek.tex", text)});
    DocumentWindow* doc = Active();
    ASSERT_NE(doc, nullptr);
    bool applyEnabled = false;
    RunStepsInModalLoop({
        [] { Press(111); },  // the Custom table
        [] { Press(120); },  // Char -> Char
        [] {
            SetFocus(Control(123));
            InjectText("aaa");  // "a   97"
        },
        [] {
            SetFocus(Control(124));
            InjectKey(VK_DOWN);  // "b   98"
        },
        [&] {
            applyEnabled = Enabled(130);
            Press(130);  // Apply
        },
    });
    Choose(MenuIdOfCommand(CM_CONVERSION_TABLES));
    ASSERT_EQ(OpenDialogCount(), 0);
    EXPECT_TRUE(applyEnabled);
    EXPECT_EQ(Settings.ConversionTableSet->DocumentOpen, 1) << "the apply flag";
    EXPECT_EQ(Settings.ConversionTableSet->Tables[CustomTable].CharMap['a'], 'b');
    EXPECT_EQ(Text(doc->Buffer), "blphb\nbetb\n\ngbmmb\n");
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), "3 Lines have been modified during the conversion.");

    Command(*doc, CM_UNDO);
    EXPECT_EQ(Text(doc->Buffer), text);
}

// A mapping of the Read table made in the dialog converts the next file read.
TEST_F(TeXOptionCommandsTest, ANewReadConversionAppliesToTheNextFileRead)
{
    std::string path = WriteTexFile("read.tex", "alpha\n");
    StartFrame();
    bool applyEnabled = true;
    RunStepsInModalLoop({
        [&] {
            applyEnabled = Enabled(130);
            Press(112);  // the Read table
        },
        [] { Press(120); },  // Char -> Char
        [] {
            SetFocus(Control(123));
            InjectText("aaa");  // "a   97"
        },
        [] {
            SetFocus(Control(124));
            InjectKey(VK_DOWN);  // "b   98"
        },
        [] { PressOk(); },
    });
    Choose(MenuIdOfCommand(CM_CONVERSION_TABLES));
    ASSERT_EQ(OpenDialogCount(), 0);
    EXPECT_FALSE(applyEnabled) << "no document is open";
    EXPECT_EQ(Settings.ConversionTableSet->DocumentOpen, 0);
    DocumentWindow* doc = Frame().OpenDocument(path, true, false, false, false, 0, 0, 0, 0, -1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Text(doc->Buffer), "blphb\n");
}

// An active string added in the dialog fires on the next keystroke that completes it.
TEST_F(TeXOptionCommandsTest, ANewActiveStringFiresWhileTyping)
{
    ASSERT_TRUE(LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
    StartFrame({WriteTexFile("dash.tex", "\n")});
    DocumentWindow* doc = Active();
    ASSERT_NE(doc, nullptr);
    RunStepsInModalLoop({
        [] { Press(110); },  // Insert
        [] {
            TypeInto(102, "==>");
            TypeInto(103, "[InsertText('\\Rightarrow ')]");
            Press(106);  // Action
        },
        [] { PressOk(); },
    });
    Choose(MenuIdOfCommand(CM_ACTIVE_STRINGS));
    ASSERT_EQ(OpenDialogCount(), 0);

    SetFocus(doc->Handle);
    InjectText("x ==>");
    RunUntilIdle();
    EXPECT_EQ(Text(doc->Buffer).substr(0, Text(doc->Buffer).find('\n')), "x ==>\\Rightarrow ");
    FreeDataFileTables();
}
}  // namespace
