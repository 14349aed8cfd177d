#include "core/services/Busy.h"

#include "core/services/FrameWindows.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
constexpr WORD HourglassAfter = 2500;
// The longest single wait. The delay is measured on the program clock, which may be set or
// replaced (tests move it by hand); waiting in short slices keeps the delay on that clock
// and costs a few dozen wake-ups a second.
constexpr DWORD LongestWait = 50;

bool QuitPending()
{
    MSG msg;
    return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// The poll left a message waiting: at the extra yield level it takes none. Waiting on the
// queue would then end at once, so the delay rests for the slice instead.
bool MessageLeftWaiting()
{
    MSG msg;
    return PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD) != FALSE;
}
}

// Pumps what arrives while it waits, and sleeps on the queue in between: a wait never keeps
// a core busy.
void DelayWithMessages(WORD ms)
{
    if (!FrameAlive || ms == 0)
        return;
    DWORD start = GetCurrentTime();
    bool setHourglass = false;
    for (;;) {
        if (ms > HourglassAfter && !setHourglass && SavedCursor == 0) {
            SavedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
            setHourglass = true;
        }
        // A frame that goes away or a quit ends the wait too: nothing would be pumped any more.
        if (GetCurrentTime() - start >= ms || PollCancel() || !FrameAlive || QuitPending())
            break;
        DWORD elapsed = GetCurrentTime() - start;
        if (elapsed >= ms)
            break;
        DWORD slice = std::min<DWORD>(ms - elapsed, LongestWait);
        if (MessageLeftWaiting())
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        else
            WaitMessageTimeout(slice);
    }
    if (!setHourglass)
        return;
    // Inside a phase only the cursor goes back; ending the phase is its owner's business.
    if (BusyNesting() > 0) {
        SetCursor(SavedCursor);
        SavedCursor = 0;
    } else {
        EndBusy();
    }
}
