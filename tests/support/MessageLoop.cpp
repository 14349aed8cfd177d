/*
 * Drains the message queue on the test's own thread, and moves a fake clock in steps with a drain
 * after each, so that work due at one step is handled before time goes on.
 */
#include "tests/support/MessageLoop.h"

#include "framework/Application.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

#include <algorithm>

int RunUntilIdle(int limit)
{
    int count = 0;
    MSG msg;
    for (;;) {
        PumpQtEvents();
        // WM_QUIT is only peeked at and stays queued, which lets QuitPending find it afterwards.
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD) || msg.message == WM_QUIT)
            break;
        PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD);
        if (++count > limit) {
            ADD_FAILURE() << "the message loop did not become idle after " << limit << " messages";
            break;
        }
        Application* app = Application::Current();
        if (!app || !app->ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        DeletePendingWindows();
    }
    return count;
}

void AdvanceAndRun(FakeClock& clock, std::uint64_t ms, std::uint64_t step)
{
    // A step of 0 would never use up ms. With 25 and a step of 10 the clock moves 10, 10 and 5.
    step = std::max<std::uint64_t>(step, 1);
    RunUntilIdle();
    while (ms > 0) {
        std::uint64_t d = std::min(ms, step);
        clock.Advance(d);
        ms -= d;
        RunUntilIdle();
    }
}

bool QuitPending()
{
    MSG msg;
    return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE | PM_NOYIELD) != 0;
}
