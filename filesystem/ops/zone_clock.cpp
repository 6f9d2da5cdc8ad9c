/*
 * Shifts UTC file times to local time, working in ticks of 100 nanoseconds. The constructor
 * decides whether the zone's rules suit plain arithmetic; if not, ToLocal hands each time to the
 * system. Otherwise ToLocal loads the two changes of a year when the year differs from the last
 * one loaded, so times grouped by year cost least. That cached year is changed without a lock, so
 * threads must not share a clock unguarded.
 */
#include "zone_clock.h"

namespace filesystem_xtra {
namespace {

const long long kTicksPerMinute = 600000000LL;
const long long kTicksPerDay = 1440 * kTicksPerMinute;

long long Ticks(const FILETIME& time) {
  return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

FILETIME FileTime(long long ticks) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
  return time;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

ZoneClock::ZoneClock(const TIME_ZONE_INFORMATION& zone) : zone_(zone) {
  // Day rules only (wYear 0), with a day of the week and a week from 1 to 5;
  // absolute dates and anything odd go to the system.
  auto ruled = [](const SYSTEMTIME& rule) {
    return rule.wYear == 0 && rule.wMonth >= 1 && rule.wMonth <= 12 && rule.wDay >= 1 &&
           rule.wDay <= 5 && rule.wDayOfWeek <= 6 && rule.wHour < 24 && rule.wMinute < 60 &&
           rule.wSecond < 60 && rule.wMilliseconds < 1000;
  };
  // A month of 0 in either rule means that the zone has no daylight time, and then one fixed bias
  // serves the whole year.
  const bool daylight = zone.DaylightDate.wMonth != 0 && zone.StandardDate.wMonth != 0;
  arithmetic_ = !daylight || (ruled(zone.DaylightDate) && ruled(zone.StandardDate));
}

bool ZoneClock::ChangeInstant(const SYSTEMTIME& rule, int year, LONG bias,
                              long long& ticks) const {
  SYSTEMTIME first = {};
  first.wYear = static_cast<WORD>(year);
  first.wMonth = rule.wMonth;
  first.wDay = 1;
  FILETIME firstTime;
  if (!SystemTimeToFileTime(&first, &firstTime)) return false;
  // Day 1 of 1601 was a Monday (day of the week 1).
  const long long firstTicks = Ticks(firstTime);
  const int firstWeekday = static_cast<int>((firstTicks / kTicksPerDay + 1) % 7);
  // Adding 7 keeps the remainder from going negative. For the second Sunday of March 2024, day 1
  // is a Friday (5): 1 + 2 + 7 gives the 10th. For the last Sunday of October 2024, day 1 is a
  // Tuesday (2): 1 + 5 + 28 gives 34, which the loop brings back to 27.
  int day = 1 + (rule.wDayOfWeek - firstWeekday + 7) % 7 + 7 * (rule.wDay - 1);
  while (day > DaysInMonth(year, rule.wMonth)) day -= 7;  // week 5: the last one
  const long long local = firstTicks + (day - 1) * kTicksPerDay +
                          ((rule.wHour * 60LL + rule.wMinute) * 60 + rule.wSecond) * 10000000LL +
                          rule.wMilliseconds * 10000LL;
  // A bias is what must be added to local time to get UTC: with -60 minutes, 02:00 local is 01:00
  // UTC.
  ticks = local + bias * kTicksPerMinute;
  return true;
}

bool ZoneClock::LoadYear(int year) {
  // The start is told in standard time, the end in daylight time.
  if (!ChangeInstant(zone_.DaylightDate, year, zone_.Bias + zone_.StandardBias,
                     daylightStarts_) ||
      !ChangeInstant(zone_.StandardDate, year, zone_.Bias + zone_.DaylightBias, daylightEnds_))
    return false;
  year_ = year;
  return true;
}

bool ZoneClock::ToLocal(const FILETIME& time, SYSTEMTIME& local) {
  const long long utc = Ticks(time);
  // Near the ends of the calendar a shift could leave it: the system decides.
  const long long margin = 2 * kTicksPerDay;
  // A time with its top bit set comes out of Ticks negative, so it takes this path too.
  if (!arithmetic_ || utc < margin || utc > 0x7FFFFFFFFFFFFFFFLL - margin) {
    SYSTEMTIME utcTime;
    return FileTimeToSystemTime(&time, &utcTime) &&
           SystemTimeToTzSpecificLocalTime(&zone_, &utcTime, &local);
  }
  long long bias = zone_.Bias;
  if (zone_.DaylightDate.wMonth != 0 && zone_.StandardDate.wMonth != 0) {
    SYSTEMTIME standard;
    // The year is read in standard time, since near New Year the UTC year may differ from the
    // zone's own.
    const FILETIME standardTime = FileTime(utc - (zone_.Bias + zone_.StandardBias) * kTicksPerMinute);
    if (!FileTimeToSystemTime(&standardTime, &standard)) return false;
    if (standard.wYear != year_ && !LoadYear(standard.wYear)) return false;
    // Where daylight time starts late in the year and ends early in the next, the start comes
    // after the end, and daylight time is all that lies outside the gap between them. The instant
    // of a change already belongs to the new period.
    const bool daylight = daylightStarts_ < daylightEnds_
                              ? utc >= daylightStarts_ && utc < daylightEnds_
                              : !(utc >= daylightEnds_ && utc < daylightStarts_);
    bias += daylight ? zone_.DaylightBias : zone_.StandardBias;
  }
  const FILETIME shifted = FileTime(utc - bias * kTicksPerMinute);
  return FileTimeToSystemTime(&shifted, &local) != FALSE;
}

}  // namespace filesystem_xtra
