// The time functions of the "kernel32" library: FILETIME (100-ns steps since 1601 UTC),
// SYSTEMTIME and the file times of open files.
#include "winapi/win32/Kernel32Functions.h"

#include "winapi/kernel/FileHandles.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
// 369 years with 89 leap days are 134774 days, times 86400 seconds.
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. A high
// half with its top bit set comes out negative.
std::int64_t Ticks(const FILETIME& f) { return static_cast<std::int64_t>((std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime); }

FILETIME FromTicks(std::int64_t ticks)
{
    FILETIME f;
    f.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks));
    f.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return f;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so that the leap day falls at the end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too. An era is 400 years, or 146097 days.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: the month term gives 0 for March, 31 for April and 61 for May.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 and
    // day 135080 of the era give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil step by step; the two must be changed together.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term keeps the final day of an era,
    // 146096, in year 399 instead of 400.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March as 0. Day 306 gives 10, which the lines below turn into 1
    // January.
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The local time's offset from UTC at a moment, in seconds.
long UtcOffsetAt(std::time_t t)
{
    // The offset includes daylight saving as it applies at `t`, and is positive east of Greenwich.
    struct tm local {};
    ::localtime_r(&t, &local);
    return local.tm_gmtoff;
}

Kernel32Object* OpenFileOf(const Arg32* a) { return FindKernel32Object(ArgU(a, 0), Kernel32Object::Kind::File); }
}

FILETIME FileTimeFromTimespec(const struct timespec& t)
{
    // Moves to the 1601 epoch before scaling; nanoseconds below a full 100 are dropped.
    return FromTicks((static_cast<std::int64_t>(t.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + t.tv_nsec / 100);
}

struct timespec TimespecFromFileTime(const FILETIME& f)
{
    std::int64_t ticks = Ticks(f);
    struct timespec t {};
    t.tv_sec = static_cast<std::time_t>(ticks / kTicksPerSecond - kSecondsFrom1601To1970);
    // Ticks count up from 1601, so for dates before 1970 the remainder is still positive and only
    // tv_sec goes negative.
    t.tv_nsec = static_cast<long>(ticks % kTicksPerSecond) * 100;
    return t;
}

namespace Kernel32 {
DWORD FileTimeToSystemTime(const Arg32* a)
{
    const auto* f = ArgP<const FILETIME>(a, 0);
    auto* s = ArgP<SYSTEMTIME>(a, 1);
    if (!f || !s || Ticks(*f) < 0)
        return FALSE;
    std::int64_t ticks = Ticks(*f);
    std::int64_t seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
    // Rounds down, so one second before 1970 is day -1 with 86399 seconds into it, 23:59:59, and
    // not a negative time on day 0.
    std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    std::int64_t inDay = seconds - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    // Tested before the first write, so a refused time leaves the caller's structure untouched.
    if (year > 30827)
        return FALSE;
    s->wYear = static_cast<WORD>(year);
    s->wMonth = static_cast<WORD>(month);
    s->wDay = static_cast<WORD>(day);
    // 11 is Thursday's 4 plus 7, which keeps the sum positive for days before 1970: day -1 gives
    // 10 % 7 = 3, Wednesday.
    s->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    s->wHour = static_cast<WORD>(inDay / 3600);
    s->wMinute = static_cast<WORD>(inDay / 60 % 60);
    s->wSecond = static_cast<WORD>(inDay % 60);
    s->wMilliseconds = static_cast<WORD>(ticks % kTicksPerSecond / 10000);
    return TRUE;
}

// wDayOfWeek is not read, since the date alone decides the result.
DWORD SystemTimeToFileTime(const Arg32* a)
{
    const auto* s = ArgP<const SYSTEMTIME>(a, 0);
    auto* f = ArgP<FILETIME>(a, 1);
    if (!s || !f || s->wYear < 1601 || s->wMonth < 1 || s->wMonth > 12 || s->wDay < 1 || s->wDay > 31 ||
        s->wHour > 23 || s->wMinute > 59 || s->wSecond > 59 || s->wMilliseconds > 999)
        return FALSE;
    std::int64_t seconds = DaysFromCivil(s->wYear, s->wMonth, s->wDay) * 86400 + s->wHour * 3600 + s->wMinute * 60 + s->wSecond;
    *f = FromTicks((seconds + kSecondsFrom1601To1970) * kTicksPerSecond + s->wMilliseconds * 10000LL);
    return TRUE;
}

DWORD FileTimeToLocalFileTime(const Arg32* a)
{
    const auto* from = ArgP<const FILETIME>(a, 0);
    auto* to = ArgP<FILETIME>(a, 1);
    if (!from || !to)
        return FALSE;
    // The offset is the one in force at the converted moment, not today's. Whole seconds suffice
    // to look it up; the fraction is kept in the ticks.
    std::time_t t = TimespecFromFileTime(*from).tv_sec;
    *to = FromTicks(Ticks(*from) + UtcOffsetAt(t) * kTicksPerSecond);
    return TRUE;
}

DWORD LocalFileTimeToFileTime(const Arg32* a)
{
    const auto* from = ArgP<const FILETIME>(a, 0);
    auto* to = ArgP<FILETIME>(a, 1);
    if (!from || !to)
        return FALSE;
    // Here `t` is local time read as if it were UTC, so its offset is only a first estimate; the
    // second lookup uses the corrected moment. If clocks go from +1h to +2h at 01:00 UTC, local
    // 01:30 first finds +2h, then at 23:30 finds +1h, giving 00:30 UTC.
    std::time_t t = TimespecFromFileTime(*from).tv_sec;
    *to = FromTicks(Ticks(*from) - UtcOffsetAt(t - UtcOffsetAt(t)) * kTicksPerSecond);
    return TRUE;
}

DWORD GetFileTime(const Arg32* a)
{
    Kernel32Object* f = OpenFileOf(a);
    struct stat st {};
    if (!f || ::fstat(FileDescriptorOf(f->file), &st) != 0)
        return FALSE;
    // POSIX st_ctim is the last status change, which stands in for a creation time here.
    if (auto* created = ArgP<FILETIME>(a, 1))
        *created = FileTimeFromTimespec(st.st_ctim);
    if (auto* accessed = ArgP<FILETIME>(a, 2))
        *accessed = FileTimeFromTimespec(st.st_atim);
    if (auto* written = ArgP<FILETIME>(a, 3))
        *written = FileTimeFromTimespec(st.st_mtim);
    return TRUE;
}

// The creation time cannot be set on POSIX and is ignored.
DWORD SetFileTime(const Arg32* a)
{
    Kernel32Object* f = OpenFileOf(a);
    if (!f)
        return FALSE;
    // UTIME_OMIT leaves a time as it is, so a null pointer means no change. futimens expects
    // access time first, then modification time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (const auto* accessed = ArgP<const FILETIME>(a, 2))
        times[0] = TimespecFromFileTime(*accessed);
    if (const auto* written = ArgP<const FILETIME>(a, 3))
        times[1] = TimespecFromFileTime(*written);
    // A successful call also updates the status change time, which GetFileTime gives as the
    // creation time.
    if (::futimens(FileDescriptorOf(f->file), times) != 0)
        return FailWithErrno(errno, FALSE);
    return TRUE;
}
}
