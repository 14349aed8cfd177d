// Local date and time with the weekday, as the runtime's GetDate and GetTime give them;
// tests may fix the wall clock.
#pragma once

#include "winapi/base/Types.h"

#include <chrono>
#include <functional>

struct LocalDateTime {
    WORD Year = 0;
    WORD Month = 0;      // 1..12
    WORD Day = 0;        // 1..31
    WORD DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    WORD Hour = 0;
    WORD Minute = 0;
    WORD Second = 0;
    WORD Hundredths = 0;
};

LocalDateTime GetLocalDateTime();

// Test hook: while set, the wall clock reads this function. An empty function restores it.
void SetWallClockSource(std::function<std::chrono::system_clock::time_point()> source);
