/*
 * Raises a real SIGTERM and checks that it becomes the end-of-session question to the windows,
 * where one refusal keeps the program running and full agreement destroys the windows and posts
 * the quit.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Queue.h"
#include "winapi/user/SessionEnd.h"

#include <csignal>

namespace {
class SessionEndTest : public ScreenTest {
protected:
    // SIGTERM reaches the loop through the desktop's event loop.
    void Terminate()
    {
        raise(SIGTERM);
        // The signal is handled later, from the event loop, so this polls until the first query
        // shows up. After 20 rounds it gives up and leaves the failure to the test's checks.
        for (int i = 0; i < 20 && windows.Received(WM_QUERYENDSESSION).empty(); ++i) {
            WaitForQtEvents(10);
            RunUntilIdle();
        }
    }
};

TEST_F(SessionEndTest, SigtermWithAWindowThatRefusesKeepsTheProgramRunning)
{
    // Must come before the signal is raised, since the default action of SIGTERM would end the
    // test process.
    WatchSessionEnd();
    HWND agrees = windows.Create("Agrees");
    HWND refuses = windows.Create("Unsaved");
    windows.On(refuses, WM_QUERYENDSESSION, [](HWND, WPARAM, LPARAM) -> LRESULT { return FALSE; });
    Terminate();
    EXPECT_FALSE(windows.Received(WM_QUERYENDSESSION).empty());
    EXPECT_TRUE(IsWindow(agrees));
    EXPECT_TRUE(IsWindow(refuses));
    EXPECT_FALSE(QuitPending()) << "the program runs on";
    for (const ReceivedMessage& m : windows.Received(WM_ENDSESSION))
        EXPECT_EQ(m.WParam, FALSE);
}

TEST_F(SessionEndTest, SigtermWhenAllAgreeEndsTheSessionAndTheLoop)
{
    WatchSessionEnd();
    HWND a = windows.Create("A");
    HWND b = windows.Create("B");
    Terminate();
    ASSERT_EQ(windows.Received(WM_QUERYENDSESSION).size(), 2u);
    ASSERT_EQ(windows.Received(WM_ENDSESSION).size(), 2u);
    EXPECT_EQ(windows.Received(WM_ENDSESSION)[0].WParam, TRUE);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(QuitPending());
}
}
