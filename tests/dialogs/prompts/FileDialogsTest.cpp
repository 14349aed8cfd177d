/*
 * Runs the open and save dialogs with typed input and checks the folder and name they start with,
 * the path they return and the read-only flag. The start folder depends on the process's current
 * folder, so each test that runs a dialog changes it and a guard object puts it back. A step
 * queued before the dialog opens notes what it shows in the fixture's fields, which are compared
 * after it closes.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "dialogs/prompts/FileDialogs.h"
#include "tests/support/Input.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// Keeps and restores the process's current folder around a test.
class CurrentFolder {
public:
    // Declared after the scratch folders in the tests, the guard is destroyed before them, so the
    // process has left a scratch folder by the time its object goes.
    CurrentFolder() : saved_(Get()) {}
    ~CurrentFolder() { (void)chdir(saved_.c_str()); }
    // Gives an empty string when getcwd fails, which includes a path that does not fit the buffer.
    static std::string Get()
    {
        char buffer[4096] = {};
        return getcwd(buffer, sizeof buffer) ? buffer : "";
    }

private:
    std::string saved_;
};

class FileDialogsTest : public DialogsTest {
protected:
    std::string shownFolder, shownName, givenFolder;
    bool readOnlyBox = false;
    // Notes what the open dialog shows, in a step of its modal loop.
    std::function<void()> Look(bool save)
    {
        // The step runs later, inside the modal loop, so it captures the fixture by pointer and
        // the flag by value.
        return [this, save] {
            shownFolder = ControlText(kFolderText);
            shownName = ControlText(kFileNameEdit);
            readOnlyBox = IsDlgButtonChecked(InnermostDialog(), kReadOnlyCheck) != 0;
            const OPENFILENAME& ofn = save ? FileDialogs().Save : FileDialogs().Open;
            // The marker keeps a null initial folder apart from an empty one in the comparisons.
            givenFolder = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "(null)";
        };
    }
};

// The path goes in as "stale" to show that opening ignores its old value: the name field is empty,
// and the result is built from the typed name.
TEST_F(FileDialogsTest, OpenStartsInTheCurrentFolderAndGivesTheReadOnlyBoxBack)
{
    ScratchFolder folder;
    folder.Write("paper.tex", "x");
    CurrentFolder keep;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    std::string path = "stale";
    bool readOnly = true;
    RunStepsInModalLoop({
        Look(false),
        [] { InjectText("paper.tex"); },
        [] { InjectKey('R', kAlt); },  // clears the read-only box
        [] { InjectKey(VK_RETURN); },
    });
    ASSERT_TRUE(RunOpenFileDialog(0, path, readOnly));
    EXPECT_EQ(givenFolder, folder.Path());
    EXPECT_EQ(shownFolder, folder.Path());
    EXPECT_EQ(shownName, "") << "the dialog starts with an empty name";
    EXPECT_TRUE(readOnlyBox) << "the flag went in as the box's state";
    EXPECT_FALSE(readOnly) << "and came back as its final state";
    EXPECT_EQ(path, folder / "paper.tex");
}

// The root keeps its separator: "/" without it would be "", the process's current folder.
TEST_F(FileDialogsTest, TheRootFolderStaysTheRoot)
{
    // One trailing separator is dropped, except where it is the whole path.
    EXPECT_EQ(DialogStartFolder("/"), "/");
    EXPECT_EQ(DialogStartFolder("/home/"), "/home");
    EXPECT_EQ(DialogStartFolder("/home"), "/home");
    CurrentFolder keep;
    ASSERT_EQ(chdir("/"), 0);
    std::string path;
    bool readOnly = false;
    RunStepsInModalLoop({Look(false), [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunOpenFileDialog(0, path, readOnly));
    EXPECT_EQ(givenFolder, "/");
    EXPECT_EQ(shownFolder, "/");
    EXPECT_EQ(path, "");
}

TEST_F(FileDialogsTest, SaveStartsInThePathsFolderAndCancelGivesThePathBack)
{
    ScratchFolder folder;
    ScratchFolder elsewhere;
    CurrentFolder keep;
    // The current folder differs from the path's folder, so the folder shown can only have come
    // from the path.
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    const std::string proposed = folder / "PAPER.TEX";
    std::string path = proposed;
    RunStepsInModalLoop({Look(true), [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunSaveFileDialog(0, path));
    EXPECT_EQ(path, proposed) << "unchanged on Cancel";
    EXPECT_EQ(shownFolder, folder.Path());
    EXPECT_EQ(shownName, "PAPER.TEX");

    // The path still holds the proposed name after the cancelled run. The selection runs from 0 in
    // the low word to 0xFFFF in the high word, which covers the whole name, so typing replaces
    // "PAPER.TEX" instead of adding to it.
    RunStepsInModalLoop({
        [] { SendDlgItemMessage(InnermostDialog(), kFileNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF)); },
        [] { InjectText("chapter.tex"); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunSaveFileDialog(0, path));
    EXPECT_EQ(path, folder / "chapter.tex");

    // A file in the root starts the dialog in the root, not in the current folder.
    path = "/paper.tex";
    RunStepsInModalLoop({Look(true), [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunSaveFileDialog(0, path));
    EXPECT_EQ(givenFolder, "/");
    EXPECT_EQ(shownFolder, "/");
    EXPECT_EQ(path, "/paper.tex");

    // Without a path: the current folder and no name.
    path.clear();
    RunStepsInModalLoop({Look(true), [] { InjectKey(VK_ESCAPE); }});
    EXPECT_FALSE(RunSaveFileDialog(0, path));
    // The current folder is read after the dialog has closed and compared with what was noted
    // while it was open.
    EXPECT_EQ(shownFolder, CurrentFolder::Get()) << "the folder of the last save, which the dialog made current";
    EXPECT_EQ(shownName, "");
    EXPECT_EQ(path, "");
}
}  // namespace
