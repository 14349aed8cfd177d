// The system clock of the stand-in layer: milliseconds since the program started, from a
// monotonic clock. Windows counted from boot; counting from start keeps the program's
// large "never" constants meaningful. The 32-bit values wrap as Win16's did, so callers
// compare them by signed difference. Tests may replace the clock.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>
#include <functional>

DWORD GetTickCount();
DWORD GetCurrentTime();

// The full 64-bit count behind both.
std::uint64_t MillisecondsSinceStart();

// Test hook: while set, the clock reads this function instead of the monotonic clock.
// Pass an empty function to return to the real clock.
void SetClockSource(std::function<std::uint64_t()> source);

// A fake clock for tests: starts at `start` and moves only when told.
class FakeClock {
public:
    explicit FakeClock(std::uint64_t start = 1000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(std::uint64_t ms) { now_ += ms; }
    void Set(std::uint64_t ms) { now_ = ms; }
    std::uint64_t Now() const { return now_; }

private:
    std::uint64_t now_;
};
