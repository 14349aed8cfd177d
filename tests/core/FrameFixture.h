// A frame for tests of the core services: a recording frame window with a status bar child,
// the frame globals pointing at them, fresh settings records and the busy and box state at
// their start values; everything is reset again when the test ends.
#pragma once

#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"

#include <utility>
#include <vector>

class FrameFixture : public WindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The messages of the given numbers that the windows received, in order, with the window.
    std::vector<std::pair<HWND, UINT>> Trace(std::initializer_list<UINT> only) const;

    RecordingWindows windows;
    HWND frame = 0;
    HWND statusBar = 0;
};
