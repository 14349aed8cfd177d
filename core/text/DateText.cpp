/*
 * Builds the date text from the local clock as weekday, day, month and year; a weekday or month
 * number outside its table shows as "***" instead of indexing past the end.
 */
#include "core/text/DateText.h"

#include "winapi/kernel/DateTime.h"

#include <string_view>

namespace {
constexpr std::string_view WeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view MonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
}

std::string FormatCurrentDate()
{
    LocalDateTime now = GetLocalDateTime();
    std::string text(now.DayOfWeek < 7 ? WeekdayNames[now.DayOfWeek] : "***");
    text += ' ';
    text += std::to_string(now.Day);
    text += '-';
    // Months count from 1: 2 picks MonthNames[1], "FEB".
    text += now.Month >= 1 && now.Month <= 12 ? MonthNames[now.Month - 1] : "***";
    text += '-';
    text += std::to_string(now.Year);
    return text;
}
