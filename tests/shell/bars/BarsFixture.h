// The frame with its status bar and tool bar for tests: the shipped initialization file and
// tool-bar icons, a fake clock for the bars' timers, and readers of the bars' pictures.
#pragma once

#include "shell/bars/StatusBarWindow.h"
#include "shell/bars/ToolBarWindow.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageLoop.h"
#include "winapi/kernel/Clock.h"

#include <memory>
#include <vector>

class BarsFixture : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The pixels of a rectangle of the window's backing image, row by row.
    std::vector<COLORREF> Pixels(HWND hwnd, const RECT& r) const;
    // Pixels of the rectangle that are neither the bar's grey nor its frame lines: the ink.
    int InkPixels(HWND hwnd, const RECT& r) const;
    // The frame's client point of a point of the tool bar or the status bar.
    POINT FramePointOfToolBar(int x, int y) const;
    POINT FramePointOfStatusBar(int x, int y) const;
    // A left click of the desktop's mouse at a frame client point.
    void ClickFrame(POINT p);
    // The pointer moved there by the desktop.
    void MovePointer(POINT p);
    // Moves the fake clock on, letting the timers tick.
    void Advance(std::uint64_t ms) { AdvanceAndRun(*clock, ms, 10); }
    // The icon of a tool-bar button that runs the built-in command, -1 for none.
    int IconOfCommand(int command) const;
    // The layout position of the first item equal to the button, -1 for none.
    int PositionOf(int button) const;

    StatusBarWindow& Bar() { return *StatusBar; }
    ToolBarWindow& Tools() { return *ToolBar; }
    std::unique_ptr<FakeClock> clock;
};
