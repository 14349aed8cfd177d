// Running the program's message loop from tests: until nothing is due, or with the fake clock
// moved on. Messages go through the application's loop offers when an application exists.
#pragma once

#include "winapi/kernel/Clock.h"
#include "winapi/base/Types.h"

#include <cstdint>

// Lets Qt run and dispatches every message that is due (posted, input, paints, due timers)
// until none is left; returns how many were dispatched. A loop that never goes idle fails
// the test after `limit` messages. WM_QUIT is left pending and ends the run.
int RunUntilIdle(int limit = 100000);

// Moves the fake clock on in steps of at most `step` ms, running what became due after
// each step, so timers tick as often as they would in real time.
void AdvanceAndRun(FakeClock& clock, std::uint64_t ms, std::uint64_t step = 1);

// Whether WM_QUIT is pending (it is not taken).
bool QuitPending();
