/*
 * Splits the current time, or the one a replacement source gives, into local calendar fields.
 */
#include "winapi/kernel/DateTime.h"

#include <ctime>

namespace {
std::function<std::chrono::system_clock::time_point()>& Source()
{
    static std::function<std::chrono::system_clock::time_point()> source;
    return source;
}
}

void SetWallClockSource(std::function<std::chrono::system_clock::time_point()> source)
{
    Source() = std::move(source);
}

LocalDateTime GetLocalDateTime()
{
    using namespace std::chrono;
    system_clock::time_point now = Source() ? Source()() : system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // What remains after the whole seconds: 12.345 s leaves 345, stored as 34 hundredths.
    auto fraction = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds)).count();
    // The remainder is negative if to_time_t rounded up, and a negative value would wrap in a
    // WORD.
    if (fraction < 0)
        fraction = 0;
    struct tm local {};
    ::localtime_r(&seconds, &local);
    LocalDateTime result;
    // tm counts years from 1900 and months from 0.
    result.Year = static_cast<WORD>(local.tm_year + 1900);
    result.Month = static_cast<WORD>(local.tm_mon + 1);
    result.Day = static_cast<WORD>(local.tm_mday);
    result.DayOfWeek = static_cast<WORD>(local.tm_wday);
    result.Hour = static_cast<WORD>(local.tm_hour);
    result.Minute = static_cast<WORD>(local.tm_min);
    result.Second = static_cast<WORD>(local.tm_sec);
    result.Hundredths = static_cast<WORD>(fraction / 10);
    return result;
}
