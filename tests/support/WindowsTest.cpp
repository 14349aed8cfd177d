/*
 * Brings windows, queue, focus, capture and keyboard back to a known state before and after a
 * test.
 */
#include "tests/support/WindowsTest.h"

#include "tests/support/Input.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

namespace {
void Reset()
{
    // Windows go first, so that messages posted during their destruction are discarded by the next
    // call.
    DestroyAllWindows();
    DiscardQueuedMessages();
    ReleaseCapture();
    SetFocus(0);
    SetActiveWindow(0);
    ResetInjectedKeys();
    BYTE released[256] = {};
    SetKeyboardState(released);
}
}

void WindowsTest::SetUp() { Reset(); }

void WindowsTest::TearDown()
{
    EXPECT_EQ(OpenMessageBoxCount(), 0) << "a message box was left open";
    Reset();
}
