/*
 * Holds all timers in one vector and makes a WM_TIMER from a due one when the queue asks. SetTimer
 * arms an entry, FindTimerMessage picks the one longest overdue, and taking its message starts the
 * next period. The smallest due time is cached in earliestDue so that polling stays cheap, so any
 * change to the list or to a Due must be followed by RecomputeEarliest.
 */
#include "winapi/user/Timer.h"

#include "winapi/kernel/Clock.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/SystemShutdown.h"
#include "winapi/user/Messages.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

namespace {
struct Timer {
    HWND Window = 0;
    UINT Id = 0;
    UINT Period = 0;
    std::uint64_t Due = 0;
    TIMERPROC Proc = nullptr;
};

std::vector<Timer> timers;
std::uint64_t earliestDue = std::numeric_limits<std::uint64_t>::max();
UINT nextProgramTimerId = 0x7000;

void RecomputeEarliest()
{
    earliestDue = std::numeric_limits<std::uint64_t>::max();
    for (const Timer& t : timers)
        earliestDue = std::min(earliestDue, t.Due);
}

// The pointer leads into the vector and is good only until a timer is added or removed.
Timer* Find(HWND hwnd, UINT id)
{
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.Window == hwnd && t.Id == id; });
    return it == timers.end() ? nullptr : &*it;
}

UINT NewProgramTimerId()
{
    // Skips 0, which SetTimer returns for failure, and ids still held by a program timer.
    while (Find(0, nextProgramTimerId) || nextProgramTimerId == 0)
        ++nextProgramTimerId;
    return nextProgramTimerId++;
}
}

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc)
{
    if ((hwnd && !IsWindow(hwnd)) || SystemLayerShutDown())
        return 0;
    // The caller's id is ignored here, so each call without a window makes a new timer.
    if (!hwnd)
        id = NewProgramTimerId();
    Timer* t = Find(hwnd, id);
    if (!t) {
        timers.push_back(Timer{hwnd, id});
        t = &timers.back();
    }
    t->Period = std::max(milliseconds, kTimerGranularityMs);
    t->Due = MillisecondsSinceStart() + t->Period;
    t->Proc = proc;
    RecomputeEarliest();
    WakeMessageWait();
    // Id 0 is allowed for a window's timer but would read as failure, so 1 is returned; the tick
    // and KillTimer still use 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    auto removed = std::erase_if(timers, [&](const Timer& t) { return t.Window == hwnd && t.Id == id; });
    RecomputeEarliest();
    return removed > 0;
}

bool AnyTimerDue() { return !timers.empty() && MillisecondsSinceStart() >= earliestDue; }

bool FindTimerMessage(const MessageFilter& filter, bool remove, MSG* msg)
{
    std::uint64_t now = MillisecondsSinceStart();
    Timer* due = nullptr;
    for (Timer& t : timers) {
        if (t.Due <= now && filter.Passes(t.Window, WM_TIMER) && (!due || t.Due < due->Due))
            due = &t;
    }
    if (!due)
        return false;
    *msg = MSG{};
    msg->hwnd = due->Window;
    msg->message = WM_TIMER;
    msg->wParam = static_cast<WPARAM>(due->Id);
    msg->lParam = reinterpret_cast<LPARAM>(due->Proc);
    msg->time = static_cast<DWORD>(now);
    if (remove) {
        // Counted from now, not from the old Due: a 55 ms timer due at 1055 but taken at 1200
        // ticks next at 1255, and the missed ticks are dropped.
        due->Due = now + due->Period;
        RecomputeEarliest();
    }
    return true;
}

int MillisecondsToNextTimer(const MessageFilter& filter)
{
    std::uint64_t next = earliestDue;
    // The cached minimum covers all timers, so any filter needs a scan of those that pass it.
    if (filter.Window || filter.Min || filter.Max) {
        next = std::numeric_limits<std::uint64_t>::max();
        for (const Timer& t : timers) {
            if (filter.Passes(t.Window, WM_TIMER))
                next = std::min(next, t.Due);
        }
    }
    if (next == std::numeric_limits<std::uint64_t>::max())
        return -1;
    std::uint64_t now = MillisecondsSinceStart();
    if (next <= now)
        return 0;
    return static_cast<int>(std::min<std::uint64_t>(next - now, INT_MAX));
}

void KillAllTimers()
{
    timers.clear();
    RecomputeEarliest();
}

void KillWindowTimers(HWND hwnd)
{
    // Window 0 would match the program's own timers, which belong to no window.
    if (!hwnd)
        return;
    std::erase_if(timers, [hwnd](const Timer& t) { return t.Window == hwnd; });
    RecomputeEarliest();
}

TIMERPROC FindTimerProc(HWND hwnd, UINT id)
{
    Timer* t = Find(hwnd, id);
    return t ? t->Proc : nullptr;
}
