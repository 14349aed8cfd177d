#include "core/services/Busy.h"

#include "core/services/FrameWindows.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"

namespace {
constexpr WORD HourglassAfter = 2500;

bool QuitPending()
{
    MSG msg;
    return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}
}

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
