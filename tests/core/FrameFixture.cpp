/*
 * Puts the shared state of the core services into a known condition around a test. Set-up resets
 * first and allocates afterwards, because the reset frees the settings records; tear-down runs the
 * same reset before the base class finishes.
 */
#include "tests/core/FrameFixture.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/MousePointer.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"

#include <algorithm>

namespace {
void ResetCoreState()
{
    ResetBusyProtocolGlobals();
    MousePointerShown = true;
    FreeSettingsRecords();
    SetClockSource({});
    SetCursor(0);
}
}

void FrameFixture::SetUp()
{
    WindowsTest::SetUp();
    ResetCoreState();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    frame = windows.Create("frame");
    // The status bar is created as a child of the frame, so the frame must exist first.
    statusBar = windows.Create("status", frame, 1);
    FrameHandle = frame;
    StatusBarHandle = statusBar;
    FrameAlive = true;
}

void FrameFixture::TearDown()
{
    ResetCoreState();
    WindowsTest::TearDown();
}

std::vector<std::pair<HWND, UINT>> FrameFixture::Trace(std::initializer_list<UINT> only) const
{
    std::vector<std::pair<HWND, UINT>> trace;
    // Messages keep the log's order and their repeats; an empty list of numbers gives an empty
    // trace.
    for (const ReceivedMessage& m : windows.Log())
        if (std::find(only.begin(), only.end(), m.Msg) != only.end())
            trace.emplace_back(m.Window, m.Msg);
    return trace;
}
