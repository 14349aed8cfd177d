// A test program whose one case passes but leaves a top-level window behind, for the test of
// how programs end: the shared test main must fail it.
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

TEST(LeavesWindow, PassesButLeavesItsWindow)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "LeftBehind";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_NE(CreateWindow("LeftBehind", "Left behind", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0,
                           nullptr),
              0);
}
