// The cancel poll: pumps what is waiting, lets through what may run inside a long operation,
// cancels on Esc and freezes on Pause.
#include "core/services/Busy.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowPaint.h"

namespace {
constexpr int MaxMessagesPerPoll = 100000;
constexpr int MaxMessagesDrained = 1000;
constexpr WPARAM EscChar = 27;

// Counts the cancel announcements, so that of several nested polls that see one new cancel
// only the first announces it.
unsigned cancelAnnouncements = 0;

enum class PumpStep { Continue, Stop };

bool YieldLevelReached()
{
    const ConfigurationSettings* configuration = Settings.ConfigurationSettings.get();
    return configuration && configuration->ExtraYieldOn && PollDepth >= configuration->ExtraYieldLevel;
}

bool IsPauseRelease(const MSG& msg)
{
    return msg.message == WM_KEYUP && msg.wParam == VK_PAUSE &&
           (static_cast<DWORD>(msg.lParam) & 0x80000000u) != 0;
}

// A nested loop that meets WM_QUIT ends and posts it again, so that the main loop ends too.
void RepostQuit(const MSG& msg) { PostQuitMessage(static_cast<int>(msg.wParam)); }

// The operation stands still until Pause is released again or Esc is typed; what may run
// while busy still runs. "Locked" shows meanwhile.
PumpStep Freeze()
{
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_LOCKED, 0, 0);
    PumpStep step = PumpStep::Continue;
    MSG msg;
    while (FrameAlive) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            RepostQuit(msg);
            step = PumpStep::Stop;
            break;
        }
        TranslateMessage(&msg);
        if (msg.message == WM_KEYUP && msg.wParam == VK_PAUSE)
            break;
        if (msg.message == WM_CHAR && msg.wParam == EscChar) {
            CancelRequested = true;
            break;
        }
        if (IsMessageAllowedWhileBusy(msg.message))
            DispatchMessage(&msg);
    }
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, UM_SB_WORKING, 0, 0);
    return step;
}

PumpStep HandlePumped(MSG& msg)
{
    if (msg.message == WM_QUIT) {
        RepostQuit(msg);
        return PumpStep::Stop;
    }
    TranslateMessage(&msg);
    if (msg.message == WM_CHAR) {
        if (msg.wParam == EscChar)
            CancelRequested = true;
        return PumpStep::Continue;
    }
    if (IsPauseRelease(msg))
        return Freeze();
    if (IsMessageAllowedWhileBusy(msg.message))
        DispatchMessage(&msg);
    return PumpStep::Continue;
}

void PumpMessages()
{
    MSG msg;
    for (int taken = 0; taken < MaxMessagesPerPoll && FrameAlive && !CancelRequested; ++taken) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            break;
        if (HandlePumped(msg) == PumpStep::Stop)
            break;
    }
}

// Drops the user's input that was typed ahead of the cancel. Posted private messages, DDE
// messages, timers, paints and WM_QUIT stay: their senders wait for them or own what they carry.
void DrainInput()
{
    struct Range {
        UINT First, Last;
    };
    static constexpr Range inputRanges[] = {
        {WM_KEYFIRST, WM_KEYLAST},
        {WM_MOUSEFIRST, WM_MOUSELAST},
        {WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK},
        {WM_COMMAND, WM_SYSCOMMAND},
    };
    MSG msg;
    int drained = 0;
    for (const Range& range : inputRanges)
        while (drained < MaxMessagesDrained && PeekMessage(&msg, 0, range.First, range.Last, PM_REMOVE))
            ++drained;
}

void RepaintFrame()
{
    if (!FrameHandle)
        return;
    InvalidateRect(FrameHandle, nullptr, TRUE);
    UpdateWindow(FrameHandle);
}

void AnnounceCancel()
{
    ++cancelAnnouncements;
    DrainInput();
    RepaintFrame();
    ShowInfo(BusyUndoHint ? "The last editing action has been cancelled. Consider the UNDO command!"
                          : "The last editing action has been cancelled.");
    RepaintFrame();
}
}

bool IsMessageAllowedWhileBusy(UINT message)
{
    if (!BusyActive && PollDepth == 0)
        return true;
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
        return false;
    default:
        return true;
    }
}

// With the extra yield level reached the poll returns at once and reports no cancel: typing
// runs at level 0 and must never see a cancel left over from an earlier operation.
bool PollCancel()
{
    if (YieldLevelReached())
        return false;
    ++PollDepth;
    bool cancelledBefore = CancelRequested;
    unsigned announcementsBefore = cancelAnnouncements;
    if (FrameAlive)
        PumpMessages();
    if (FrameAlive && CancelRequested && !cancelledBefore && cancelAnnouncements == announcementsBefore)
        AnnounceCancel();
    --PollDepth;
    return CancelRequested;
}
