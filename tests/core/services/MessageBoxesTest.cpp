/*
 * Checks the message boxes: their captions, icons and beeps, the window that owns them, and the
 * state that keeps a fatal error or the memory warning from being repeated. BoxAnswers holds the
 * replies queued in advance and records boxes and beeps in order, so the number of answers also
 * says how many boxes a test expects. Owner handles, preferences and the memory source are global,
 * and a test sets them before it shows a box.
 */
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "tests/core/FrameFixture.h"
#include "tests/support/BoxAnswers.h"
#include "winapi/user/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MessageBoxes = FrameFixture;

TEST_F(MessageBoxes, EachStandardBoxHasItsCaptionIconAndBeeps)
{
    struct Case {
        // A plain function pointer takes both the functions without arguments and the lambdas,
        // which capture nothing and so convert to it.
        void (*Show)();
        const char* Caption;
        const char* Text;
        UINT Icon;
        std::vector<std::string> Events;
    };
    // Events list beeps and boxes in order, a box as its caption, a colon and its text. The
    // caption "Tarnel " ends in a space, hence "box Tarnel : Done.". A fatal error beeps twice
    // before its box and twice after it.
    const Case cases[] = {
        {[] { ShowInfo("Done."); }, "Tarnel ", "Done.", MB_ICONINFORMATION, {"box Tarnel : Done."}},
        {[] { ShowWarning("Careful."); }, "Tarnel ", "Careful.", MB_ICONEXCLAMATION, {"beep", "box Tarnel : Careful."}},
        {ShowLineTooLong, "Tarnel - Error", "Text Line Buffer Length is Exceeded.", MB_ICONEXCLAMATION,
         {"beep", "box Tarnel - Error: Text Line Buffer Length is Exceeded."}},
        {ShowTooManyLines, "Tarnel - Error", "Maximal Number of Lines is Exceeded.", MB_ICONEXCLAMATION,
         {"beep", "box Tarnel - Error: Maximal Number of Lines is Exceeded."}},
        {[] { ShowFatalError("Broken."); }, "Tarnel - Fatal Error", "Broken.", MB_ICONEXCLAMATION,
         {"beep", "beep", "box Tarnel - Fatal Error: Broken.", "beep", "beep"}},
    };
    for (const Case& c : cases) {
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        c.Show();
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.Text;
        EXPECT_EQ(boxes.Boxes()[0].Caption, c.Caption);
        EXPECT_EQ(boxes.Boxes()[0].Text, c.Text);
        EXPECT_EQ(boxes.Boxes()[0].Style, MB_OK | c.Icon) << c.Text;
        EXPECT_EQ(boxes.Events(), c.Events);
    }
}

TEST_F(MessageBoxes, OwnerIsTheMacroDialogElseTheFrameElseNone)
{
    HWND dialog = windows.Create("macro dialog");
    struct Case {
        const char* Name;
        HWND Macro;
        HWND Frame;
        HWND Owner;
    };
    for (const Case& c : {Case{"macro dialog open", dialog, frame, dialog}, Case{"frame", 0, frame, frame},
                          Case{"before the frame", 0, 0, 0}}) {
        MacroDialogWindow = c.Macro;
        FrameHandle = c.Frame;
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        ShowInfo("x");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Owner, c.Owner) << c.Name;
    }
}

TEST_F(MessageBoxes, EachFatalTextIsShownOncePerRun)
{
    BoxAnswers boxes;
    // Two answers for four calls: each text gets one box. The second text must still appear, so a
    // single flag for any fatal error would not be enough.
    boxes.Answer(IDOK).Answer(IDOK);
    ShowFatalError("Data File is Corrupted!");
    ShowFatalError("Data File is Corrupted!");
    ShowFatalError("Out of Memory: Cannot Update the Line.");
    ShowFatalError("Out of Memory: Cannot Update the Line.");
    EXPECT_TRUE(FatalShown);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Text, "Out of Memory: Cannot Update the Line.");
}

TEST_F(MessageBoxes, ShowingCountsNestedBoxes)
{
    EXPECT_FALSE(MessageBoxShowing());
    BoxAnswers boxes;
    bool showingInside = false;
    boxes.Answer(IDNO);
    {
        // Counts as one open box; the inner call makes it two and then one again, so
        // MessageBoxShowing is still true after the inner box has closed.
        MessageBoxScope dialogBox;  // a box of a dialog, open around another one
        EXPECT_EQ(RunMessageBox(frame, "Save?", "Tarnel ", MB_YESNO), IDNO);
        showingInside = MessageBoxShowing();
    }
    EXPECT_TRUE(showingInside) << "the inner box closing must not hide the outer one";
    EXPECT_FALSE(MessageBoxShowing());
}

TEST_F(MessageBoxes, LowMemoryWarnsOnceBelowTheMinimum)
{
    // Captured by reference, so each change below is what the next check reads.
    std::uint64_t available = 100000;
    SetAvailableMemorySource([&](std::uint64_t& bytes) {
        bytes = available;
        return true;
    });
    BoxAnswers boxes;
    Settings.Preferences->MinimalMemory = 0;
    CheckLowMemory();
    EXPECT_TRUE(boxes.Boxes().empty()) << "0 switches the warning off";

    Settings.Preferences->MinimalMemory = 50000;
    CheckLowMemory();
    EXPECT_TRUE(boxes.Boxes().empty());

    boxes.Answer(IDOK);
    // 40000 is below the minimum of 50000 and warns; the drop to 10 is worse but adds no second
    // box.
    available = 40000;
    CheckLowMemory();
    available = 10;
    CheckLowMemory();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Events(), (std::vector<std::string>{"beep", "beep",
                                                        "box Tarnel - Warning: The system is running out of memory. "
                                                        "Save your work and restart the Windows."}));
    EXPECT_EQ(boxes.Boxes()[0].Style, MB_OK | MB_ICONHAND);
    // Removes the lambda, which refers to a local variable of this test and must not be called
    // after it returns.
    SetAvailableMemorySource({});
}

}  // namespace
