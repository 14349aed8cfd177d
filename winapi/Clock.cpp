/*
 * Counts milliseconds since program start on the steady clock, unless a replacement source is
 * installed. Both tick functions read this one count, so a fake source moves them together.
 */
#include "winapi/Clock.h"

#include <chrono>

namespace {
using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point& StartTime()
{
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

// Taken at static initialisation, so that the count starts with the program.
const SteadyClock::time_point& startAtLoad = StartTime();

std::function<std::uint64_t()>& Source()
{
    static std::function<std::uint64_t()> source;
    return source;
}
}

std::uint64_t MillisecondsSinceStart()
{
    if (Source())
        return Source()();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - StartTime()).count());
}

// Keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(MillisecondsSinceStart()); }
DWORD GetCurrentTime() { return static_cast<DWORD>(MillisecondsSinceStart()); }

void SetClockSource(std::function<std::uint64_t()> source) { Source() = std::move(source); }

FakeClock::FakeClock(std::uint64_t start) : now_(start)
{
    // The lambda reads now_ through this object on each call, so later changes to it show at once.
    SetClockSource([this] { return now_; });
}

FakeClock::~FakeClock() { SetClockSource({}); }
