// The tool bar in the frame through the real loop: a click runs the button's command, a
// disabled button and a release off the button run nothing, the busy phase greys every
// button, and tips appear after the pointer rested on a button, only while no menu is open.
#include "tests/shell/bars/BarsFixture.h"

#include "core/menus/MenuKeyDispatch.h"
#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "shell/bars/ToolBarGeometry.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/host/HostInput.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

namespace {

// Mouse input goes to the frame while button rectangles belong to the tool bar, so the helpers
// convert between the two. The tests read the outcome from the open documents, the button states
// in the settings, the bar's pixels and the tip state of Tools().
class ToolBarTest : public BarsFixture {
protected:
    // In the tool bar's client coordinates. A button that is not on a visible row fails the check
    // and leaves an empty rectangle.
    RECT ButtonRect(int button) const
    {
        RECT r{};
        EXPECT_TRUE(ToolBarButtonRect(*Settings.ToolBarSettings, button, &r)) << button;
        return r;
    }
    // The result is in frame coordinates, ready for mouse input. For a slot from 0 to 27 x is 12,
    // inside the part that counts as a hit.
    POINT Centre(int button) const
    {
        RECT r = ButtonRect(button);
        return FramePointOfToolBar((r.left + r.right) / 2 - 1, (r.top + r.bottom) / 2);
    }
    // The time until the button's tip shows (the bar looks every 1349 ms while the pointer is
    // away and every 143 ms over it); -1 when it did not show within three seconds.
    int WaitForTip(int button)
    {
        for (int waited = 0; waited <= 3000; waited += 10) {
            if (Tools().TipButton() == button && Tools().TipInBar())
                return waited;
            Advance(10);
        }
        return -1;
    }
    // A snapshot of the button's pixels, used to tell greyed from normal by comparison.
    std::vector<COLORREF> Face(int button) const { return Pixels(ToolBarHandle, ButtonRect(button)); }
    int NewIcon()
    {
        int icon = IconOfCommand(CM_NEW);
        EXPECT_GE(icon, 0) << "the shipped tool bar has New";
        return icon;
    }
};

TEST_F(ToolBarTest, TheBarLiesAboveTheClientAndTheStatusBarBelowIt)
{
    Settings.Preferences->MaximizeEditWindows = 1;
    StartFrame({"/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex"});
    ASSERT_NE(ToolBarHandle, 0);
    RECT frameClient{}, bar{}, client{}, status{};
    GetClientRect(frame->Handle, &frameClient);
    GetWindowRect(ToolBarHandle, &bar);
    GetWindowRect(MdiClientHandle, &client);
    GetWindowRect(StatusBarHandle, &status);
    // These are window rectangles in screen coordinates, so shared edges can be compared directly:
    // bar, client and status bar must meet without a gap or an overlap.
    EXPECT_EQ(bar.bottom - bar.top, Settings.ToolBarSettings->BarHeight);
    EXPECT_EQ(client.top, bar.bottom);
    EXPECT_EQ(status.top, client.bottom);
    EXPECT_EQ(status.bottom - status.top, Settings.StatusBarFont->BarHeight);
    EXPECT_GT(InkPixels(ToolBarHandle, ButtonRect(NewIcon())), 30) << "the icon is drawn";
    SaveScreenshot(frame->Handle, "frame-with-bars", true);
}

TEST_F(ToolBarTest, AClickRunsTheButtonsCommandAndADisabledButtonRunsNothing)
{
    StartFrame();
    int icon = NewIcon();
    ASSERT_EQ(Documents().size(), 0u);
    ClickFrame(Centre(icon));
    EXPECT_EQ(Documents().size(), 1u) << "New ran";
    // Bit 1 of State means pressed and bit 2 greyed.
    EXPECT_EQ(Settings.ToolBarSettings->ButtonStates[static_cast<std::size_t>(icon)].State & 1, 0) << "raised again";

    // Taken while the button is raised and enabled, so a later difference comes from the greying
    // alone.
    std::vector<COLORREF> enabled = Face(icon);
    SendMessage(ToolBarHandle, UM_TB_ENABLE_BUTTON, static_cast<WPARAM>(icon), 0);
    RunUntilIdle();
    EXPECT_NE(Face(icon), enabled) << "drawn greyed";
    POINT p = Centre(icon);
    // Press and release are sent separately here so that the state in between can be read.
    SendHostMouse(frame->Handle, HostMouse::Press, p.x, p.y);
    RunUntilIdle();
    // Pressed and greyed together, 1 + 2: a disabled button still goes down under the mouse.
    EXPECT_EQ(Settings.ToolBarSettings->ButtonStates[static_cast<std::size_t>(icon)].State, 3) << "pressed visually";
    SendHostMouse(frame->Handle, HostMouse::Release, p.x, p.y);
    RunUntilIdle();
    EXPECT_EQ(Documents().size(), 1u) << "a disabled button runs nothing";

    SendMessage(ToolBarHandle, UM_TB_ENABLE_BUTTON, static_cast<WPARAM>(icon), 1);
    RunUntilIdle();
    EXPECT_EQ(Face(icon), enabled);
}

TEST_F(ToolBarTest, APressReleasedOffTheButtonRunsNothingAndTheBarsRightEdgeIsNoHit)
{
    StartFrame();
    int icon = NewIcon();
    RECT r = ButtonRect(icon);
    POINT p = Centre(icon);
    SendHostMouse(frame->Handle, HostMouse::Press, p.x, p.y);
    RunUntilIdle();
    POINT below = FramePointOfToolBar(p.x, r.bottom + 1);
    SendHostMouse(frame->Handle, HostMouse::Move, below.x, below.y);
    RunUntilIdle();
    EXPECT_EQ(Settings.ToolBarSettings->ButtonStates[static_cast<std::size_t>(icon)].State & 1, 0)
        << "raised once the pointer left it";
    // The release must come after the move was handled, since it is the pointer's place at the
    // release that decides whether the command runs.
    SendHostMouse(frame->Handle, HostMouse::Release, below.x, below.y);
    RunUntilIdle();
    EXPECT_EQ(Documents().size(), 0u);

    // For a slot from 0 to 27 these two clicks are at x = 25 and x = 23. The last three pixels, 24
    // to 26, are refused, so just the second click counts.
    ClickFrame(FramePointOfToolBar(r.right - 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(Documents().size(), 0u) << "the slot's rightmost pixels are no hit";
    ClickFrame(FramePointOfToolBar(r.right - 4, (r.top + r.bottom) / 2));
    EXPECT_EQ(Documents().size(), 1u);
}

TEST_F(ToolBarTest, DuringABusyPhaseEveryButtonIsGreyedAndComesBackAfterIt)
{
    StartFrame();
    RECT client{};
    GetClientRect(ToolBarHandle, &client);
    std::vector<COLORREF> normal = Pixels(ToolBarHandle, client);
    // Button numbers with their normal look. Buttons already greyed are left out because they
    // would not change in the busy phase, and those cut off at the right edge because their pixels
    // are not all there.
    std::vector<std::pair<int, std::vector<COLORREF>>> faces;
    RECT slot{};
    for (std::int16_t item : Settings.ToolBarSettings->Layout) {
        if (IsToolBarLayoutEnd(item))
            break;
        if (IsToolBarButton(item) && ToolBarButtonRect(*Settings.ToolBarSettings, item, &slot) &&
            slot.right <= client.right &&
            !(Settings.ToolBarSettings->ButtonStates[static_cast<std::size_t>(item)].State & 2))
            faces.emplace_back(item, Face(item));
    }
    ASSERT_GT(faces.size(), 3u) << "buttons not greyed by their commands' conditions";
    BeginBusy();
    // Paints at once without running the message loop, so the busy look can be read before the
    // phase ends.
    UpdateWindow(ToolBarHandle);
    for (const auto& [button, face] : faces)
        EXPECT_NE(Face(button), face) << "button " << button << " greyed while busy";
    // Sent straight to the bar's window, so the click reaches it during the phase without the loop
    // having to run.
    SendMessage(ToolBarHandle, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 12));
    SendMessage(ToolBarHandle, WM_LBUTTONUP, 0, MAKELPARAM(10, 12));
    EndBusy();
    // The loop runs before the document count is checked, so a command that the click had merely
    // queued would show up as well.
    RunUntilIdle();
    EXPECT_EQ(Documents().size(), 0u) << "no button runs while busy";
    EXPECT_EQ(Pixels(ToolBarHandle, client), normal) << "every button as before";
}

TEST_F(ToolBarTest, ATipAppearsAfterThePointerRestedOnAButtonAndNotWhileAMenuIsOpen)
{
    StartFrame();
    const ToolBarSettings& bar = *Settings.ToolBarSettings;
    // A button that has shown its tip does not show it again straight away, so the steps below
    // need four different buttons.
    int a = bar.Layout[0], b = bar.Layout[1], c = bar.Layout[2], d = bar.Layout[3];
    for (int button : {a, b, c, d})
        ASSERT_TRUE(IsToolBarButton(static_cast<std::int16_t>(button)));
    MovePointer(Centre(a));
    // Longer than two of the bar's slow ticks, 2 * 1349 = 2698 ms, so the bar has surely looked at
    // the pointer by then.
    Advance(3200);  // the first tick, while the bar is new
    EXPECT_EQ(WaitForTip(a), -1) << "no tip for the button under the pointer when the bar was made";

    MovePointer(Centre(b));
    // One tick over the bar has to pass with the pointer at rest, so a tip sooner than 143 ms
    // would be wrong. The -1 for no tip fails this check too.
    EXPECT_GE(WaitForTip(b), 143) << "the pointer rests a tick first";
    std::string text;
    ASSERT_TRUE(GetToolButtonText(b, text, 287));
    ASSERT_NE(Tools().TipInBar(), nullptr);
    ASSERT_NE(Tools().TipInClient(), nullptr) << "one half over the bar, one below it";
    EXPECT_EQ(Tools().TipInBar()->Text, text);
    RECT tip{};
    GetClientRect(Tools().TipInBar()->Handle, &tip);
    EXPECT_GT(InkPixels(Tools().TipInBar()->Handle, tip), 20) << "white box, frame and text";
    SaveScreenshot(frame->Handle, "frame-tool-tip", true);
    Advance(3300);
    EXPECT_EQ(Tools().TipButton(), -1) << "a resting tip times out";
    EXPECT_EQ(WaitForTip(b), -1) << "and does not come back for the same button";

    // A menu selection with a popup flag and a menu handle tells the frame that a menu is open; no
    // real menu is needed.
    SendMessage(frame->Handle, WM_MENUSELECT, 0, MAKELPARAM(MF_POPUP, 0x1234));
    MovePointer(Centre(c));
    EXPECT_EQ(WaitForTip(c), -1) << "no tip while a menu is open";
    // Flags of 0xFFFF with no menu handle are the Windows notice that the menu was closed.
    SendMessage(frame->Handle, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    MovePointer(Centre(d));
    EXPECT_GE(WaitForTip(d), 143);
    // Hiding does not forget the button, which is why the wait for the same one afterwards ends
    // without a tip.
    SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(Tools().TipInBar(), nullptr);
    EXPECT_EQ(WaitForTip(d), -1) << "a hidden tip stays away until another button";
}

TEST_F(ToolBarTest, NoRowsHideTheBarAndTheClientTakesItsPlace)
{
    Settings.ToolBarSettings->Rows = 0;
    // The usual height formula with no rows leaves just the offset. The bar must then be hidden,
    // not shown as a thin strip.
    Settings.ToolBarSettings->BarHeight = Settings.ToolBarSettings->IconOffset;
    StartFrame();
    EXPECT_FALSE(IsWindowVisible(ToolBarHandle));
    RECT frameClient{}, client{};
    GetWindowRect(frame->Handle, &frameClient);
    // The top left corner of the frame's client area, converted to the screen because the client's
    // window rectangle is in screen coordinates.
    POINT origin{0, 0};
    ClientToScreen(frame->Handle, &origin);
    GetWindowRect(MdiClientHandle, &client);
    EXPECT_EQ(client.top, origin.y);
}

}  // namespace
