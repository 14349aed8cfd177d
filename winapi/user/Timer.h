// Window timers. A timer belongs to a window (or, with hwnd 0, to the program, with an id
// chosen here) and ticks as WM_TIMER: low priority (made only when nothing else waits) and
// coalesced (at most one tick pending; the next period starts when the tick is taken).
// Periods below the Win16 timer granularity of 55 ms tick every 55 ms, so that code written
// for it (a "1 ms" auto-scroll timer) keeps its speed. The timers run on the program clock
// (Clock.h), so a fake clock drives them in tests.
#pragma once

#include "winapi/base/Types.h"

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT id, DWORD time);

constexpr UINT kTimerGranularityMs = 55;

// Re-arming an existing id replaces its period. Returns the id (hwnd 0: the new id), 0 when
// the window does not exist.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);
