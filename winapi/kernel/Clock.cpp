#include "winapi/kernel/Clock.h"

#include <time.h>

namespace {
// The coarse monotonic clock: a few milliseconds of resolution (Win16's tick was 55 ms)
// at a fraction of the cost of the precise one, which matters because every text change
// stamps the time.
std::uint64_t ReadMonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

std::uint64_t StartMs()
{
    static const std::uint64_t start = ReadMonotonicMs();
    return start;
}

// Taken at static initialisation, so that the count starts with the program.
const std::uint64_t startAtLoad = StartMs();

std::function<std::uint64_t()> source;
bool sourceSet = false;
}

std::uint64_t MillisecondsSinceStart()
{
    if (sourceSet)
        return source();
    return ReadMonotonicMs() - StartMs();
}

DWORD GetTickCount() { return static_cast<DWORD>(MillisecondsSinceStart()); }
DWORD GetCurrentTime() { return static_cast<DWORD>(MillisecondsSinceStart()); }

void SetClockSource(std::function<std::uint64_t()> newSource)
{
    source = std::move(newSource);
    sourceSet = static_cast<bool>(source);
}

FakeClock::FakeClock(std::uint64_t start) : now_(start)
{
    SetClockSource([this] { return now_; });
}

FakeClock::~FakeClock() { SetClockSource({}); }
