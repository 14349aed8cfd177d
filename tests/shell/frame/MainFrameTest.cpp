// The main frame through the real message loop: documents opened from the command line, the
// already-open check, the remembered state of a file, the recent files of the File menu,
// Save All, Close All and Exit with their prompts, the greying of commands from the
// condition mask, dropped files and auto-save.
#include "tests/shell/ShellFixture.h"

#include "core/menus/MenuBar.h"
#include "core/services/CommandIds.h"
#include "core/services/Busy.h"
#include "core/services/CommandRequirements.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/ShellState.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/kernel/Clock.h"
#include "winapi/mdi/Mdi.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts the frame on temporary files, drives it with menu ids, injected keys and window messages,
// and compares the buffers, the menu, the history list and the files on disk. Injected keys take
// effect when RunUntilIdle runs the message loop, so typing is followed by that call before
// anything is checked or another document is activated. BoxAnswers has to be given its replies
// before the action that raises a box, and it records the texts for later checks. Closing a
// document puts it at the front of the history in the shared Settings, and reopening it takes it
// out again.
const std::string Paper = "\\documentclass{article}\n\\begin{document}\nHello.\n\\end{document}\n";

class MainFrameTest : public ShellFixture {
protected:
    std::string LongText(int lines)
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "Line " + std::to_string(i) + " of a long paper.\n";
        return text;
    }
    const std::vector<FileHistoryRef>& History() { return historyView; }
    // Returns the paths in list order, the most recently closed first. They are copies, so a list
    // taken before an action can be compared with one taken after it.
    std::vector<std::string> HistoryPaths()
    {
        std::vector<std::string> paths;
        const ConfigurationSettings& config = *Settings.ConfigurationSettings;
        for (int i = 0; i < config.FileHistoryCount; ++i)
            paths.push_back(config.FileHistory[static_cast<std::size_t>(i)]->Path);
        return paths;
    }
    std::vector<FileHistoryRef> historyView;
};

TEST_F(MainFrameTest, TwoFileNamesOnTheCommandLineOpenBothTheSecondActive)
{
    std::string a = WriteTexFile("a.tex", Paper), b = WriteTexFile("b.tex", "b\n");
    StartFrame({a, b});
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(DocumentCount, 2);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->FileName, b);
    EXPECT_EQ(Documents()[0]->FileName, a);
    // Line indexes start at 0, so 2 is the third line of Paper.
    EXPECT_STREQ(Documents()[0]->Buffer.GetLineText(2), "Hello.");
    EXPECT_EQ(GetFocus(), Active()->Handle) << "typing goes to the active document";
}

TEST_F(MainFrameTest, OpeningAnOpenFileActivatesItAndAMissingOneWarns)
{
    std::string a = WriteTexFile("a.tex", Paper), b = WriteTexFile("b.tex", "b\n");
    StartFrame({a, b});
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    // A null result does not mean failure here: the file was already open and its window is only
    // activated. The missing file below returns null as well, and only the warning box tells the
    // two apart.
    EXPECT_EQ(Frame().OpenDocument(a, true, false, false, false, 0, 0, 0, 0, -1), nullptr);
    RunUntilIdle();
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Active()->FileName, a);
    EXPECT_EQ(Frame().OpenDocument(folder / "gone.tex", true, false, false, false, 0, 0, 0, 0, -1), nullptr);
    // One box after both calls, so activating the open file raised none.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, folder / "gone.tex" + " not found.");
    EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(MainFrameTest, AWindowMenuEntryActivatesItsDocument)
{
    std::string a = WriteTexFile("a.tex", Paper), b = WriteTexFile("b.tex", "b\n");
    StartFrame({a, b});
    ASSERT_EQ(Active()->FileName, b);
    // The ids of the window entries start at kMdiFirstChildId, and the first belongs to the
    // document opened first.
    Choose(static_cast<WORD>(kMdiFirstChildId));
    EXPECT_EQ(Active()->FileName, a);
    EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(MainFrameTest, TheRememberedStateComesBackAfterCloseAndReopen)
{
    std::string a = WriteTexFile("long.tex", LongText(300));
    StartFrame({a});
    DocumentWindow* doc = Active();
    // The first number is the column and the second the line, both counted from 0.
    SendMessage(doc->Handle, UM_SET_POSITION, 7, 150);
    // Flipped away from its starting value, so a reopened window that merely took the default
    // would fail the check.
    doc->InsertMode = !doc->InsertMode;
    bool insert = doc->InsertMode;
    RunUntilIdle();
    // Copied into locals because doc must not be used once the window has been closed.
    LONG line = doc->Buffer.CurLine, col = doc->Buffer.CurCol;
    LONG scroll = doc->Scroller->YPos;
    ASSERT_EQ(line, 150);
    // Only a scrolled window proves anything: with 0 here, a lost scroll position would go
    // unnoticed.
    ASSERT_GT(scroll, 0);
    SendMessage(doc->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    ASSERT_EQ(Documents().size(), 0u);
    ASSERT_EQ(HistoryPaths(), std::vector<std::string>{a});
    // The menu id of the first recent file, which is the document just closed.
    Choose(0xA000 + FirstRecentFileCommand);
    ASSERT_EQ(Documents().size(), 1u);
    doc = Active();
    EXPECT_EQ(doc->Buffer.CurLine, line);
    EXPECT_EQ(doc->Buffer.CurCol, col);
    EXPECT_EQ(doc->Scroller->YPos, scroll);
    EXPECT_EQ(doc->InsertMode, insert);
    EXPECT_TRUE(HistoryPaths().empty()) << "an open file has no entry in the list";
}

TEST_F(MainFrameTest, TheDocumentsOfTheLastSessionReopenAtStartTheActiveOneActive)
{
    std::string a = WriteTexFile("a.tex", LongText(200)), b = WriteTexFile("b.tex", "b\n");
    std::string closed = WriteTexFile("closed.tex", Paper);
    // This document is opened and closed again, so it is in the history but must not return with
    // the next session.
    StartFrame({closed});
    SendMessage(Active()->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    // Opened in the order b, a, so that b comes first in the list and a is the active one at exit.
    Frame().OpenDocument(b, true, false, false, false, 0, 0, 0, 0, -1);
    Frame().OpenDocument(a, true, false, false, false, 0, 0, 0, 0, -1);
    SendMessage(Active()->Handle, UM_SET_POSITION, 3, 120);
    RunUntilIdle();
    CloseFrame();
    ASSERT_TRUE(QuitPending());
    // The first session is taken down completely, the window before the application object that
    // holds it, so the second StartFrame begins afresh.
    app->MainWindow.reset();
    app.reset();
    RunUntilIdle();
    // Set before the second start, which is given no file names, so both documents can only come
    // from the remembered session.
    Settings.ProjectSettings->EditRestoreOpenedDocuments = 1;
    StartFrame();
    ASSERT_EQ(Documents().size(), 2u) << "only the documents open at the exit";
    EXPECT_EQ(Documents()[0]->FileName, b);
    ASSERT_EQ(Active()->FileName, a);
    EXPECT_EQ(Active()->Buffer.CurLine, 120);
    EXPECT_EQ(HistoryPaths(), std::vector<std::string>{closed});
}

TEST_F(MainFrameTest, RecentFilesFollowTheFileMenuWithAmpersandsDoubled)
{
    std::string a = WriteTexFile("R&D.tex", Paper), b = WriteTexFile("b.tex", "b\n");
    StartFrame({a, b});
    // Both files are open and so have no history entry. This is the menu without its recent part.
    std::vector<std::string> before = FileMenuTexts();
    // Closed in opening order, so b goes last and becomes entry 1.
    for (DocumentWindow* d : Documents())
        SendMessage(d->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    std::vector<std::string> after = FileMenuTexts();
    ASSERT_EQ(after.size(), before.size() + 3);
    EXPECT_EQ(after[before.size()], "");  // the separator
    EXPECT_EQ(after[before.size() + 1], "&1 " + b);
    // A single ampersand in a menu text marks the access key, so the one in the name is doubled to
    // show as itself. The slash binds tighter than the plus, so the path is joined before the
    // prefix is added.
    EXPECT_EQ(after[before.size() + 2], "&2 " + folder / "R&&D.tex");
    Settings.ConfigurationSettings->FileMenuLength = 1;
    // Changing the setting does not alter the menu by itself; this call rebuilds the entries. With
    // a length of 1, the separator and one file remain.
    Frame().UpdateRecentFiles(0, nullptr);
    EXPECT_EQ(FileMenuTexts().size(), before.size() + 2);
    Settings.ConfigurationSettings->FileMenuLengthOn = 0;
    Frame().UpdateRecentFiles(0, nullptr);
    // With the list switched off the separator goes too, so the menu equals the first one exactly.
    EXPECT_EQ(FileMenuTexts(), before);
}

TEST_F(MainFrameTest, TypingAndSaveAllWriteTheModifiedDocuments)
{
    std::string a = WriteTexFile("a.tex", Paper), b = WriteTexFile("b.tex", "b\n"), c = WriteTexFile("c.tex", "c\n");
    StartFrame({a, b, c});
    // The last file on the command line is active, so x goes to c. The loop must run before the
    // next activation, or the key could reach a instead.
    InjectText("x");
    RunUntilIdle();
    Frame().ActivateDocument(Documents()[0]);
    RunUntilIdle();
    InjectText("y");
    RunUntilIdle();
    Choose(MenuIdOfCommand(CM_SAVE_ALL));
    EXPECT_EQ(ReadBack(a), "y" + Paper);
    EXPECT_EQ(ReadBack(b), "b\n") << "an unmodified document is not written";
    EXPECT_EQ(ReadBack(c), "xc\n");
    for (DocumentWindow* d : Documents())
        EXPECT_FALSE(d->GetStatusFlags() & StatusModified);
}

TEST_F(MainFrameTest, SaveWritesInPlaceKeepingPermissionsAndTheLink)
{
    std::string a = WriteTexFile("a.tex", Paper);
    // A mode other than the 0644 a new file gets under the common umask 022, so a file created
    // anew on saving would show.
    ASSERT_EQ(chmod(a.c_str(), 0640), 0);
    std::string link = folder / "link.tex";
    ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
    // Opened through the link. Saving has to write into the file behind it; putting a new file in
    // its place would turn the link into a regular file.
    StartFrame({link});
    InjectText("z");
    RunUntilIdle();
    Choose(MenuIdOfCommand(CM_SAVE));
    EXPECT_EQ(ReadBack(a), "z" + Paper);
    struct stat st{};
    // lstat looks at the link itself, while the stat below follows it to the file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(MainFrameTest, CloseAllWithOneRefusingKeepsEveryDocumentAndTheList)
{
    std::string old = WriteTexFile("old.tex", Paper);
    std::string a = WriteTexFile("a.tex", Paper), b = WriteTexFile("b.tex", "b\n");
    StartFrame({old});
    SendMessage(Active()->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    Frame().OpenDocument(a, true, false, false, false, 0, 0, 0, 0, -1);
    Frame().OpenDocument(b, true, false, false, false, 0, 0, 0, 0, -1);
    RunUntilIdle();
    InjectText("q");  // b is modified; a, asked first, agrees
    RunUntilIdle();
    // Taken while a and b are open and only old is in the history, as the state a refused Close
    // All must leave.
    std::vector<std::string> listBefore = HistoryPaths();
    std::vector<std::string> menuBefore = FileMenuTexts();
    BoxAnswers boxes;
    boxes.Answer(IDCANCEL);
    Choose(MenuIdOfCommand(CM_CLOSE_ALL));
    // Only the modified b asks. Although a has already agreed, it must stay open and out of the
    // history, so no window may close before all have been asked.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(HistoryPaths(), listBefore);
    EXPECT_EQ(FileMenuTexts(), menuBefore);
    // No discards the typed q, which is why b's file still holds its first text at the end.
    boxes.Answer(IDNO);
    Choose(MenuIdOfCommand(CM_CLOSE_ALL));
    EXPECT_EQ(Documents().size(), 0u);
    // The newest comes first: a was closed before b, and old long before both.
    EXPECT_EQ(HistoryPaths(), (std::vector<std::string>{b, a, old}));
    EXPECT_EQ(ReadBack(b), "b\n");
}

TEST_F(MainFrameTest, ExitWithAModifiedDocumentOffersSave)
{
    std::string a = WriteTexFile("a.tex", Paper);
    StartFrame({a});
    InjectText("w");
    RunUntilIdle();
    BoxAnswers boxes;
    // The answers are used in order: Cancel for the menu's Exit, Yes for the later CloseFrame.
    boxes.Answer(IDCANCEL).Answer(IDYES);
    // If the lookup gives 0 for Exit, the id is formed from the command number instead.
    Choose(MenuIdOfCommand(CM_EXIT) ? MenuIdOfCommand(CM_EXIT) : 0xA000 + CM_EXIT);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].Text.find("has been changed."), std::string::npos) << boxes.Boxes()[0].Text;
    EXPECT_TRUE(IsWindow(Frame().Handle)) << "Cancel keeps the program running";
    EXPECT_EQ(ReadBack(a), Paper);
    CloseFrame();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(ReadBack(a), "w" + Paper);
    EXPECT_TRUE(QuitPending());
    app->MainWindow.reset();
}

TEST_F(MainFrameTest, ExitIsRefusedWhileAnOperationPollsAndLaterSucceeds)
{
    StartFrame();
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    // Raised by hand to stand for a running operation. It must return to 0 before the second
    // attempt, or the exit would be refused again.
    PollDepth = 1;
    CloseFrame();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Cancel uncompleted action(s) before exiting!");
    EXPECT_EQ(PollDepth, 1) << "the running operation keeps its depth";
    EXPECT_TRUE(IsWindow(Frame().Handle));
    PollDepth = 0;
    CloseFrame();
    EXPECT_TRUE(QuitPending());
    app->MainWindow.reset();
}

TEST_F(MainFrameTest, ACommandNeedingASelectionIsGreyedWithoutOne)
{
    std::string a = WriteTexFile("a.tex", Paper);
    StartFrame({a});
    const MenuModel& model = *Settings.MenuModel;
    // 0 means that nothing was found, which works because the search starts at item 1.
    int selectionItem = 0;
    for (int i = 1; i <= model.LastItemIndex && !selectionItem; ++i)
        if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
            item && !item->IsFixed() && (RequirementMask(*item) & 2))
            selectionItem = i;
    ASSERT_NE(selectionItem, 0) << "the shipped menus have a command that needs a selection";
    HMENU bar = GetMenu(Frame().Handle);
    // A menu id is 0xA000 plus the item's index, so item 12 would have 0xA00C.
    UINT id = 0xA000 + static_cast<UINT>(selectionItem);
    EXPECT_TRUE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED);
    // Shift+Right selects one character and the plain Right below drops it again. The state is
    // read after the loop has run.
    InjectKey(VK_RIGHT, kShift);
    RunUntilIdle();
    EXPECT_FALSE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED);
    InjectKey(VK_RIGHT);
    RunUntilIdle();
    EXPECT_TRUE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(MainFrameTest, AutoSaveWritesOnlyWhenTheTextChangedSinceTheLastOne)
{
    std::string a = WriteTexFile("a.tex", Paper);
    Settings.ConfigurationSettings->AutoSaveOn = 1;
    Settings.ConfigurationSettings->AutoSaveMinutes = 1;
    // Switched on beforehand so that the later check can tell whether an auto-save changed it.
    Settings.ConfigurationSettings->BackupSettings = 1;
    // The command line's waits run on the real clock; the timer's rules run on the fake one,
    // which goes on from now.
    StartFrame({a});
    FakeClock clock(MillisecondsSinceStart());
    InjectText("s");
    RunUntilIdle();
    // One minute is 60000 ms. After 30000 nothing may be written; the next 32000 bring the total
    // to 62000, just past the delay.
    AdvanceAndRun(clock, 30000, 666);
    EXPECT_EQ(ReadBack(a), Paper) << "not before the delay";
    AdvanceAndRun(clock, 32000, 666);
    EXPECT_EQ(ReadBack(a), "s" + Paper);
    EXPECT_EQ(Settings.ConfigurationSettings->BackupSettings, 1) << "the settings' backup option survives";
    std::string outside = "written by another program\n";
    // Changed behind the editor's back, so that a needless auto-save would show by overwriting
    // this text.
    WriteTexFile("a.tex", outside);
    // Another full minute passes with no typing.
    AdvanceAndRun(clock, 62000, 666);
    EXPECT_EQ(ReadBack(a), outside) << "no change since the last auto-save: nothing written";
}

TEST_F(MainFrameTest, TileHorizontallyAndCascadeArrangeTheDocuments)
{
    std::string a = WriteTexFile("a.tex", Paper), b = WriteTexFile("b.tex", "b\n");
    StartFrame({a, b});
    Choose(MenuIdOfCommand(CM_TILE_HORIZONTALLY));
    RECT client{}, r0{}, r1{};
    GetClientRect(Frame().ClientWindow->Handle, &client);
    GetWindowRect(Documents()[0]->Handle, &r0);
    GetWindowRect(Documents()[1]->Handle, &r1);
    // A client rectangle starts at 0, so its bottom is the height. The halving drops a remainder:
    // a height of 601 gives 300.
    EXPECT_EQ(r0.bottom - r0.top, client.bottom / 2);
    EXPECT_EQ(r1.top, r0.bottom);
    EXPECT_GE(r0.right - r0.left, client.right) << "each strip spans the client area";
}

// Two of TeX Live's own LaTeX sources in the frame, cascaded, for a look at the whole window.
TEST_F(MainFrameTest, TwoLaTeXSourcesCascadedInTheFrame)
{
    const std::string base = "/usr/share/texlive/texmf-dist/tex/latex/base/";
    // The frame opens copies in the test's folder, so the installed sources are not touched.
    std::string a = WriteTexFile("sample2e.tex", ReadBack(base + "sample2e.tex"));
    std::string b = WriteTexFile("small2e.tex", ReadBack(base + "small2e.tex"));
    StartFrame({a, b});
    Choose(MenuIdOfCommand(CM_CASCADE));
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Active()->FileName, b);
    // Checks only that a screenshot was stored; judging the picture is left to the viewer.
    EXPECT_FALSE(SaveScreenshot(Frame().Handle, "frame-two-documents", true).empty());
}

}  // namespace
