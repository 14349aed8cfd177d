/*
 * Adds the tool-bar icons, the bars' drawing objects and a fake clock to the shell fixture, and
 * lets tests read and click the bars. Pictures are read pixel by pixel through a device context.
 * Mouse input is sent to the frame in its own client coordinates, so a point of a bar is converted
 * first and then passed to ClickFrame or MovePointer.
 */
#include "tests/shell/bars/BarsFixture.h"

#include "core/menus/MenuModel.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/ToolBarIcons.h"
#include "shell/bars/ToolBarGeometry.h"
#include "tests/support/MessageLoop.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

void BarsFixture::SetUp()
{
    ShellFixture::SetUp();
    // The clock is in place before a test calls StartFrame, so the frame's timers start on it.
    clock = std::make_unique<FakeClock>(100000);
    LoadToolBarIcons(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini", "");
    CreateBarGdiObjects();
}

void BarsFixture::TearDown()
{
    // The base class still closes windows and runs the message loop, so the icons and the clock
    // have to outlast it.
    ShellFixture::TearDown();
    FreeToolBarIcons();
    clock.reset();
}

std::vector<COLORREF> BarsFixture::Pixels(HWND hwnd, const RECT& r) const
{
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(hwnd);
    // Right and bottom are excluded, so a rectangle 10 wide and 5 high gives 50 pixels.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(hwnd, dc);
    return pixels;
}

int BarsFixture::InkPixels(HWND hwnd, const RECT& r) const
{
    int ink = 0;
    // Edge pixels of smoothed text count as ink too, unless they happen to equal one of the three
    // greys.
    for (COLORREF c : Pixels(hwnd, r))
        if (c != RGB(192, 192, 192) && c != RGB(96, 96, 96) && c != RGB(224, 224, 224))
            ++ink;
    return ink;
}

POINT BarsFixture::FramePointOfToolBar(int x, int y) const
{
    POINT p{x, y};
    // The way between two windows leads through screen coordinates.
    ClientToScreen(ToolBarHandle, &p);
    ScreenToClient(frame->Handle, &p);
    return p;
}

POINT BarsFixture::FramePointOfStatusBar(int x, int y) const
{
    POINT p{x, y};
    ClientToScreen(StatusBarHandle, &p);
    ScreenToClient(frame->Handle, &p);
    return p;
}

void BarsFixture::ClickFrame(POINT p)
{
    SendHostMouse(frame->Handle, HostMouse::Move, p.x, p.y, kHostLeftButton);
    SendHostMouse(frame->Handle, HostMouse::Press, p.x, p.y, kHostLeftButton);
    // The press is handled completely before the release is sent.
    RunUntilIdle();
    SendHostMouse(frame->Handle, HostMouse::Release, p.x, p.y, kHostLeftButton);
    RunUntilIdle();
}

void BarsFixture::MovePointer(POINT p)
{
    SendHostMouse(frame->Handle, HostMouse::Move, p.x, p.y, kHostLeftButton, 0);
    RunUntilIdle();
}

int BarsFixture::IconOfCommand(int command) const
{
    const MenuModel& model = *Settings.MenuModel;
    // An item whose icon is not in the current layout is passed over, as there would be no button
    // to click.
    for (int i = 1; i <= model.LastItemIndex; ++i)
        if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
            item && item->Kind() == MenuItemKind::Command && item->Command == command && item->Icon >= 0 &&
            PositionOf(item->Icon) >= 0)
            return item->Icon;
    return -1;
}

int BarsFixture::PositionOf(int button) const
{
    const ToolBarSettings& bar = *Settings.ToolBarSettings;
    // The index is checked before the entry is read, so a layout without an end mark stops at its
    // full length.
    for (int i = 0; i < ToolBarLayoutLength && !IsToolBarLayoutEnd(bar.Layout[static_cast<std::size_t>(i)]); ++i)
        if (bar.Layout[static_cast<std::size_t>(i)] == button)
            return i;
    return -1;
}
