// The frame's file prompts and search commands with the program's own dialogs: File Open and
// Save As through the open and save dialogs, the Save As of the close prompt, and Find and
// Replace with their dialogs and the replace prompt, all worked by keys.
#include "tests/shell/ShellFixture.h"

#include "core/services/CommandIds.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// Works the prompts from inside their own modal loops. A test hands its keystroke steps to
// RunStepsInModalLoop before it issues the command, because the checks straight after the command
// already expect the dialog to be finished. CurrentFolder remembers the process's working folder
// and puts it back on destruction, so it has to be declared before a test calls chdir. The
// fixture's helpers read or fill the newest open dialog, so they belong inside the steps.
class CurrentFolder {
public:
    CurrentFolder()
    {
        char buffer[4096] = {};
        // If getcwd fails, for instance because the path does not fit the buffer, the root stands
        // in, so the destructor still has a folder to go to.
        saved_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests do not inherit the
    // changed folder.
    ~CurrentFolder() { (void)chdir(saved_.c_str()); }

private:
    std::string saved_;
};

class FramePromptsTest : public ShellFixture {
protected:
    // Ends each line with a newline, so the result ends in one even if the file's last line had
    // none.
    static std::string Text(const DocumentWindow& doc)
    {
        std::string text;
        for (LONG i = 0; i < doc.Buffer.LineCount; ++i) {
            // A null line counts as empty, since building a std::string from a null pointer is
            // undefined.
            const char* line = doc.Buffer.GetLineText(i);
            text += std::string(line ? line : "") + "\n";
        }
        return text;
    }
    // Takes the dialog with the highest index, so at least one must be open. Text beyond 511
    // characters is cut.
    static std::string InnermostText(int id)
    {
        char text[512] = {};
        GetDlgItemText(OpenDialog(OpenDialogCount() - 1), id, text, sizeof text);
        return text;
    }
    static void ReplaceName(const char* name)
    {
        // Selects from 0 to 0xFFFF, packed as start and end in one LPARAM, so that the typed name
        // replaces the proposed one instead of being inserted into it.
        SendDlgItemMessage(OpenDialog(OpenDialogCount() - 1), kFileNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        InjectText(name);
    }
};

TEST_F(FramePromptsTest, FileOpenRunsTheOpenDialogInTheCurrentFolder)
{
    std::string a = WriteTexFile("a.tex", "alpha\n");
    CurrentFolder keep;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    StartFrame();
    std::string shownFolder;
    // The folder label is read first, while the dialog is still untouched. Alt+R then ticks the
    // read-only box before Return accepts.
    RunStepsInModalLoop({[&] { shownFolder = InnermostText(kFolderText); }, [] { InjectText("a.tex"); },
                         [] { InjectKey('R', kAlt); }, [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_OPEN));
    EXPECT_EQ(shownFolder, folder.Path());
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Active()->FileName, a);
    EXPECT_TRUE(Active()->Status & StatusReadOnly) << "the read-only box was ticked";

    RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
    Choose(MenuIdOfCommand(CM_OPEN));
    EXPECT_EQ(Documents().size(), 1u) << "cancelled: nothing opened";
}

TEST_F(FramePromptsTest, SaveAsStartsInTheDocumentsFolderAndWritesTheChosenName)
{
    std::string a = WriteTexFile("a.tex", "alpha\n");
    StartFrame({a});
    InjectText("x");
    RunUntilIdle();
    std::string shownFolder, shownName;
    // Both fields are read before ReplaceName overwrites the proposed name. This test never calls
    // chdir, so the folder shown has to come from the document.
    RunStepsInModalLoop({[&] {
                             shownFolder = InnermostText(kFolderText);
                             shownName = InnermostText(kFileNameEdit);
                             ReplaceName("b.tex");
                         },
                         [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_SAVE_AS));
    EXPECT_EQ(shownFolder, folder.Path());
    EXPECT_EQ(shownName, "a.tex");
    EXPECT_EQ(Active()->FileName, folder / "b.tex");
    EXPECT_EQ(ReadBack(folder / "b.tex"), "xalpha\n");
    EXPECT_EQ(ReadBack(a), "alpha\n") << "the old file is left as it was";
}

// Closing a modified new document: Yes asks for a name through the save dialog; cancelling
// that dialog keeps the window, naming a file writes it and closes.
TEST_F(FramePromptsTest, TheClosePromptSavesANewDocumentThroughTheSaveDialog)
{
    // A new document has no folder of its own, so the bare name typed below resolves against the
    // current one.
    CurrentFolder keep;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    StartFrame();
    Choose(MenuIdOfCommand(CM_NEW));
    ASSERT_EQ(Documents().size(), 1u);
    InjectText("hello");
    RunUntilIdle();
    HWND doc = Active()->Handle;
    {
        // The inner block ends these answers before the second BoxAnswers is made for the next
        // close.
        BoxAnswers boxes;
        boxes.Answer(IDYES);
        RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
        SendMessage(doc, WM_CLOSE, 0, 0);
        RunUntilIdle();
        EXPECT_EQ(Documents().size(), 1u) << "the save dialog was cancelled: the window stays";
    }
    BoxAnswers boxes;
    boxes.Answer(IDYES);
    RunStepsInModalLoop({[] { ReplaceName("greeting.tex"); }, [] { InjectKey(VK_RETURN); }});
    SendMessage(doc, WM_CLOSE, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(ReadBack(folder / "greeting.tex"), "hello\n");
    EXPECT_TRUE(Documents().empty());
}

TEST_F(FramePromptsTest, FindAndReplaceOpenTheirDialogsAndThePrompt)
{
    std::string a = WriteTexFile("a.tex", "one two one\n");
    StartFrame({a});
    RunStepsInModalLoop({[] { InjectText("two"); }, [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_FIND));
    EXPECT_EQ(Settings.FindSettings->SearchText, "two");
    // "one " takes columns 0 to 3 and "two" 4 to 6, which leaves the caret at 7.
    EXPECT_EQ(Active()->Buffer.CurCol, 7) << "the caret stands after the match";

    // Back to the line start, so the search meets the first "one" and not the one at column 8.
    Active()->Buffer.CurCol = 0;
    std::string found;
    RunStepsInModalLoop({
        [] {
            // Selects whatever the search field already holds, so that typing replaces it.
            InjectKey(VK_HOME);
            InjectKey(VK_END, kShift);
            InjectText("one");
        },
        [] { InjectKey(VK_TAB); },
        [] { InjectText("1"); },
        [] { InjectKey('W', kAlt); },
        [] { InjectKey(VK_RETURN); },
        [&] {
            // Read before Y answers the prompt and closes it.
            found = InnermostText(101);
            InjectKey('Y', kAlt);
        },
    });
    Choose(MenuIdOfCommand(CM_REPLACE));
    EXPECT_EQ(found, "'one'");
    // One Y replaces one match, so the second "one" stays.
    EXPECT_EQ(Text(*Active()), "1 two one\n");
    EXPECT_EQ(OpenDialogCount(), 0);
}
}  // namespace
