// The Tool Bar Appearance dialog over the frame through the real loop: the bar grows to six
// rows with every icon, icons are dragged in and moved, the separator is dragged onto the
// bar, OK compacts the gaps, Cancel restores, a full list refuses an insertion, and the new
// layout survives a save and reload of the initialization file.
#include "tests/shell/bars/BarsFixture.h"

#include "core/initfile/InitFile.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "shell/bars/ToolBarAppearanceDialog.h"
#include "shell/bars/ToolBarGeometry.h"
#include "shell/frame/ShellState.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Short names that let a whole layout be written as one initializer list: button numbers from 0
// up, a negative value for a gap of that many pixels, Break between rows and End as the
// terminator.
constexpr std::int16_t Break = ToolBarRowBreak, End = ToolBarLayoutEnd;

// The dialog edits Settings.ToolBarSettings in place while it is open, so the tests read its work
// straight from the settings after a drag instead of asking the dialog. The starting layout has to
// be set before the frame is started.
class ToolBarAppearanceDialogTest : public BarsFixture {
protected:
    // Writes just the given items and leaves the rest of the array as it was, so the list must
    // finish with End. BarHeight is derived from the rows to agree with them: two rows of 27
    // pixels and an offset of 4 give 58.
    void SetLayout(std::initializer_list<std::int16_t> items, int rows)
    {
        ToolBarSettings& bar = *Settings.ToolBarSettings;
        std::size_t i = 0;
        for (std::int16_t item : items)
            bar.Layout[i++] = item;
        bar.Rows = static_cast<std::int16_t>(rows);
        bar.BarHeight = static_cast<std::int16_t>(rows * bar.RowHeight + bar.IconOffset);
    }
    // The layout up to and including its End. Entries behind End are left out because they may
    // hold leftovers that would upset a comparison.
    std::vector<std::int16_t> Items() const
    {
        std::vector<std::int16_t> items;
        for (std::int16_t item : Settings.ToolBarSettings->Layout) {
            items.push_back(item);
            if (IsToolBarLayoutEnd(item))
                break;
        }
        return items;
    }
    // The first n items. The count is clamped because a larger resize would append zeros, and 0 is
    // a valid button number.
    std::vector<std::int16_t> Prefix(std::size_t n) const
    {
        std::vector<std::int16_t> items = Items();
        items.resize(std::min(n, items.size()));
        return items;
    }
    // The result is null when the command did not open the dialog, so callers assert on it before
    // they use its handle.
    ToolBarAppearanceDialog* Open()
    {
        Choose(MenuIdOfCommand(CM_TOOL_BAR_SETUP));
        return static_cast<ToolBarAppearanceDialog*>(frame->ToolBarDialog);
    }
    // The frame point of the middle of a layout position's slot; x beyond the row's items
    // when past is set.
    POINT ItemPoint(int position) const
    {
        RECT r{};
        EXPECT_TRUE(ToolBarItemSlot(*Settings.ToolBarSettings, position, &r)) << position;
        // One pixel left of the middle: a 27 pixel slot starting at 0 gives x = 12, well away from
        // the slot's three rightmost pixels, which the strict hit test refuses.
        return FramePointOfToolBar((r.left + r.right) / 2 - 1, (r.top + r.bottom) / 2);
    }
    // Press at one point, move to the other and release, the dialog's timer ticking between
    // (the system timers tick at their resolution of 55 ms).
    void Drag(HWND from, POINT a, POINT b)
    {
        // The two points use different coordinates: a is in the client area of the window pressed,
        // b in that of the frame.
        SendHostMouse(from, HostMouse::Move, a.x, a.y);
        SendHostMouse(from, HostMouse::Press, a.x, a.y);
        // 120 ms covers two timer ticks of 55 ms, so the dialog notices the new pointer position
        // before the next input.
        Advance(120);
        // The start is converted to frame coordinates because the way point below is the mean of
        // both ends, which has a meaning only when both are measured from the same origin. From
        // here on the input goes to the frame, even if the press was in the dialog.
        POINT screen = a;
        ClientToScreen(from, &screen);
        ScreenToClient(frame->Handle, &screen);
        SendHostMouse(frame->Handle, HostMouse::Move, (screen.x + b.x) / 2, (screen.y + b.y) / 2);
        Advance(120);
        // Read while the button is still down, since the box changes back once the icon is
        // dropped.
        dragShown = StatusBar->BoxText(StatusBarWindow::Activity);
        SendHostMouse(frame->Handle, HostMouse::Move, b.x, b.y);
        Advance(120);
        SendHostMouse(frame->Handle, HostMouse::Release, b.x, b.y);
        Advance(120);
    }
    // Control 112 is the separator. Its centre goes from the control's client area over the screen
    // to the dialog's client area, because Drag expects the start relative to the window it
    // presses in.
    void DragSeparatorTo(ToolBarAppearanceDialog* dialog, POINT b)
    {
        RECT r{};
        GetClientRect(GetDlgItem(dialog->Handle, 112), &r);
        POINT a{r.right / 2, r.bottom / 2};
        ClientToScreen(GetDlgItem(dialog->Handle, 112), &a);
        ScreenToClient(dialog->Handle, &a);
        Drag(dialog->Handle, a, b);
    }
    std::string dragShown;
};

TEST_F(ToolBarAppearanceDialogTest, InsertMoveAndAGapAtTheRowsEndThatOkDropsAndTheLayoutSurvivesTheFile)
{
    SetLayout({0, 1, 2, -7, 3, Break, 5, 6, End}, 2);
    // The dropped separator enters the list as a gap of this width, hence the second -7 expected
    // further down.
    Settings.ToolBarSettings->SeparatorWidth = 7;
    StartFrame();
    ToolBarAppearanceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FrameFocusWindow, dialog->Handle);
    EXPECT_EQ(Settings.ToolBarSettings->Rows, 6);
    RECT bar{};
    GetWindowRect(ToolBarHandle, &bar);
    EXPECT_EQ(bar.bottom - bar.top, 6 * 27 + 4) << "the bar grew";
    EXPECT_EQ(StatusBar->BoxText(StatusBarWindow::Activity), "Tool Bar");
    // Counts the icons already on the bar together with those the dialog has appended. The numbers
    // run from 0 to 63.
    int buttons = 0;
    for (std::int16_t item : Items())
        buttons += IsToolBarButton(item) ? 1 : 0;
    EXPECT_EQ(buttons, 64) << "every icon is offered";
    // Icons the layout did not use follow its last item in ascending order: 4 was missing between
    // 3 and 5, and 7 is the next one after 6.
    EXPECT_EQ(Prefix(10), (std::vector<std::int16_t>{0, 1, 2, -7, 3, Break, 5, 6, 4, 7}));

    // An unused icon dragged onto the first button goes in before it.
    Drag(frame->Handle, ItemPoint(PositionOf(4)), ItemPoint(0));
    EXPECT_EQ(dragShown, "Tool Bar...");
    EXPECT_EQ(StatusBar->BoxText(StatusBarWindow::Activity), "Tool Bar");
    // The insertion pushes the later items one place on, so the row break moves from index 5 to 6.
    // Icon 4 has left its old place behind button 6, so it is not in the list twice.
    EXPECT_EQ(Prefix(9), (std::vector<std::int16_t>{4, 0, 1, 2, -7, 3, Break, 5, 6}));
    SaveScreenshot(dialog->Handle, "toolbar-appearance-dialog", true);
    SaveScreenshot(frame->Handle, "toolbar-appearance-frame", true);

    // Moved onto button 2: it lands in its place, button 2 after it.
    Drag(frame->Handle, ItemPoint(0), ItemPoint(3));
    // The target is counted in the list before the move. Button 2 stood at index 3; taking icon 4
    // from index 0 shifts it to 2, and icon 4 goes in there.
    EXPECT_EQ(Prefix(8), (std::vector<std::int16_t>{0, 1, 4, 2, -7, 3, Break, 5}));
    // Dropped on itself: nothing changes.
    Drag(frame->Handle, ItemPoint(2), ItemPoint(2));
    EXPECT_EQ(Prefix(8), (std::vector<std::int16_t>{0, 1, 4, 2, -7, 3, Break, 5}));

    // The separator dropped past the first row's last button: a gap before the row break.
    DragSeparatorTo(dialog, FramePointOfToolBar(400, 14));
    // The first row's items end at 5 * 27 + 7 = 142 pixels, so x = 400 hits the row break itself,
    // and an insertion at that position goes in front of it.
    EXPECT_EQ(Prefix(9), (std::vector<std::int16_t>{0, 1, 4, 2, -7, 3, -7, Break, 5}));

    // Posted, so that the message loop below delivers it and the dialog closes from inside the
    // loop.
    PostMessage(dialog->Handle, WM_COMMAND, IDOK, 0);
    RunUntilIdle();
    EXPECT_EQ(frame->ToolBarDialog, nullptr);
    EXPECT_EQ(FrameFocusWindow, frame->Handle);
    EXPECT_EQ(StatusBar->BoxText(StatusBarWindow::Activity), "");
    // Six rows are shown only while the dialog is open. After OK the bar is back to two, 58 pixels
    // high.
    EXPECT_EQ(Settings.ToolBarSettings->Rows, 2);
    GetWindowRect(ToolBarHandle, &bar);
    EXPECT_EQ(bar.bottom - bar.top, 2 * 27 + 4);
    // The gap between buttons 2 and 3 remains because a button follows it.
    std::vector<std::int16_t> kept = Items();
    EXPECT_EQ(Prefix(9), (std::vector<std::int16_t>{0, 1, 4, 2, -7, 3, Break, 5, 6})) << "the gap before the break went";

    std::string saved = folder / "saved.ini";
    ASSERT_TRUE(SaveInitFile(saved, true));
    CloseFrame();
    // Overwriting the layout in memory makes the comparison below depend on what the file holds.
    // Without it the old values would match even if loading did nothing.
    Settings.ToolBarSettings->Layout.fill(End);
    ASSERT_TRUE(CheckInitFileHeader(saved, {}));
    ASSERT_TRUE(LoadInitFile(saved));
    EXPECT_EQ(Items(), kept);
    EXPECT_EQ(Settings.ToolBarSettings->Rows, 2);
}

TEST_F(ToolBarAppearanceDialogTest, CancelRestoresTheLayoutAndTheRows)
{
    SetLayout({0, 1, 2, End}, 1);
    StartFrame();
    ToolBarAppearanceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Drag(frame->Handle, ItemPoint(0), ItemPoint(2));
    // Proves that the drag has already changed the settings; otherwise the check after Cancel
    // would pass without anything having been restored.
    ASSERT_EQ(Prefix(3), (std::vector<std::int16_t>{1, 0, 2}));
    PostMessage(dialog->Handle, WM_COMMAND, IDCANCEL, 0);
    RunUntilIdle();
    // The whole list is compared, so the icons that the dialog appended must be gone as well as
    // the move undone.
    EXPECT_EQ(Items(), (std::vector<std::int16_t>{0, 1, 2, End}));
    EXPECT_EQ(Settings.ToolBarSettings->Rows, 1);
    EXPECT_EQ(FrameFocusWindow, frame->Handle);
}

TEST_F(ToolBarAppearanceDialogTest, AFullListRefusesTheSeparator)
{
    ToolBarSettings& bar = *Settings.ToolBarSettings;
    std::size_t n = 0;
    // Fills the array exactly: 441 gaps of one pixel and 63 icons make 504 items, and End takes
    // the last entry. Icon 63 is left out on purpose, as the one the dialog would want to append.
    while (n < 441)
        bar.Layout[n++] = -1;
    for (std::int16_t icon = 0; icon < 63; ++icon)
        bar.Layout[n++] = icon;
    bar.Layout[n] = End;
    ASSERT_EQ(n, static_cast<std::size_t>(ToolBarLayoutLength - 1));
    bar.Rows = 1;
    // One row of 27 pixels plus the offset of 4, matching Rows.
    bar.BarHeight = 31;
    StartFrame();
    ToolBarAppearanceDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::int16_t> before = Items();
    EXPECT_EQ(before.size(), static_cast<std::size_t>(ToolBarLayoutLength)) << "no room to add icon 63";
    DragSeparatorTo(dialog, FramePointOfToolBar(200, 14));
    EXPECT_EQ(Items(), before) << "the insertion is refused";
    PostMessage(dialog->Handle, WM_COMMAND, IDOK, 0);
    RunUntilIdle();
    // OK still compacts a full list: the 441 gaps of one pixel add up to a single gap of 441 in
    // front of button 0.
    EXPECT_EQ(Prefix(3), (std::vector<std::int16_t>{-441, 0, 1})) << "the gaps merged";
}

TEST_F(ToolBarAppearanceDialogTest, ALayoutItemOfTheFileThatNamesNoButtonIsDropped)
{
    // Read in binary mode so that the line ends stay as they are in the file; the search below
    // depends on them.
    std::ifstream in(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string ini = text.str();
    std::size_t at = ini.find("\n*\r\n27\r\n");
    // The length of the text searched for, 8 characters with CR LF and 6 with LF alone, so the
    // insertion lands directly behind the line with 27.
    std::size_t skip = 8;
    if (at == std::string::npos) {
        at = ini.find("\n*\n27\n");
        skip = 6;
    }
    ASSERT_NE(at, std::string::npos);
    std::string eol = skip == 8 ? "\r\n" : "\n";
    // 64 is the first number past the last icon, 63; the other two lie far beyond it. They use the
    // file's own line ends.
    ini.insert(at + skip, "64" + eol + "32767" + eol + "1000" + eol);
    std::string path = folder / "odd.ini";
    std::ofstream(path, std::ios::binary) << ini;
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    std::vector<std::int16_t> items = Items();
    // Without a minimum length, a list cut off at the first bad item could pass the loop below.
    ASSERT_GT(items.size(), 3u);
    EXPECT_EQ(items[0], 0) << "the shipped layout follows";
    for (std::int16_t item : items)
        EXPECT_LT(item, 64);
}

}  // namespace
