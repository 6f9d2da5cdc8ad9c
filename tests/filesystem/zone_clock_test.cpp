// ZoneClock against the system's own conversion, SystemTimeToTzSpecificLocalTime,
// in zones of both hemispheres, with and without daylight time, at every
// quarter hour of three years and at odd seconds near each change.
#include "zone_clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace filesystem_xtra {
namespace {

// With wYear left at 0 the date is a yearly rule and wDay is the week of the month, 1 to 5 with 5
// for the last: Rule(3, 0, 5, 2) is the last Sunday of March at 2:00.
SYSTEMTIME Rule(WORD month, WORD dayOfWeek, WORD week, WORD hour) {
  SYSTEMTIME rule = {};
  rule.wMonth = month;
  rule.wDayOfWeek = dayOfWeek;
  rule.wDay = week;
  rule.wHour = hour;
  return rule;
}

// Biases are the minutes to add to local time to get UTC, and the standard or daylight bias is
// added to the general one: eastern US has 300 in winter and 300 - 60 = 240 in summer. The
// standard date comes before the daylight date in the arguments.
TIME_ZONE_INFORMATION Zone(LONG bias, LONG standardBias, LONG daylightBias, SYSTEMTIME standard,
                           SYSTEMTIME daylight) {
  TIME_ZONE_INFORMATION zone = {};
  zone.Bias = bias;
  zone.StandardBias = standardBias;
  zone.DaylightBias = daylightBias;
  zone.StandardDate = standard;
  zone.DaylightDate = daylight;
  return zone;
}

struct ZoneCase {
  const char* name;
  TIME_ZONE_INFORMATION zone;
};

TEST(ZoneClock, GivesTheSystemsLocalTimes) {
  const SYSTEMTIME none = {};
  // Once wYear is set below, this is a single date and no longer a yearly rule, so 28 is the day
  // of the month and not a week.
  SYSTEMTIME absolute = Rule(3, 0, 28, 2);
  absolute.wYear = 2020;
  SYSTEMTIME absoluteEnd = Rule(10, 0, 25, 3);
  absoluteEnd.wYear = 2020;
  const ZoneCase cases[] = {
      {"UTC", Zone(0, 0, 0, none, none)},
      {"fixed, standard bias", Zone(-330, 15, 0, none, none)},
      {"central Europe", Zone(-60, 0, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2))},
      {"eastern US", Zone(300, 0, -60, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2))},
      {"Sydney", Zone(-600, 0, -60, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2))},
      {"Saturday rules, half hour", Zone(240, 0, -30, Rule(12, 6, 5, 23), Rule(1, 6, 1, 0))},
      {"standard bias with daylight", Zone(180, 10, -50, Rule(9, 3, 3, 1), Rule(4, 5, 4, 22))},
      {"absolute dates", Zone(-60, 0, -60, absoluteEnd, absolute)},
  };
  // FILETIME counts units of 100 ns, so a quarter hour is 900 seconds times 10,000,000.
  const long long kQuarter = 9000000000LL;
  SYSTEMTIME start = {};
  start.wYear = 2019;
  start.wMonth = 1;
  start.wDay = 1;
  FILETIME startTime;
  ASSERT_TRUE(SystemTimeToFileTime(&start, &startTime));
  const long long first =
      static_cast<long long>((static_cast<unsigned long long>(startTime.dwHighDateTime) << 32) |
                             startTime.dwLowDateTime);
  for (const ZoneCase& c : cases) {
    // One clock serves both passes, so the second pass begins with a time almost three years
    // before the last one it was asked for.
    ZoneClock clock(c.zone);
    int mismatches = 0;
    // Quarter hours, and then the same instants 7 minutes 13.5 seconds on.
    for (long long offset : {0LL, 4335000000LL}) {
      // 3 * 365 * 96 is 105,120 quarter hours. As 2020 has a leap day, the run ends just before 31
      // December 2021.
      for (long long t = first + offset; t < first + 3 * 365 * 96 * kQuarter; t += kQuarter) {
        FILETIME time;
        time.dwLowDateTime = static_cast<DWORD>(t);
        time.dwHighDateTime = static_cast<DWORD>(t >> 32);
        SYSTEMTIME utc, expected, got;
        ASSERT_TRUE(FileTimeToSystemTime(&time, &utc));
        const bool expectedOk = SystemTimeToTzSpecificLocalTime(&c.zone, &utc, &expected);
        const bool gotOk = clock.ToLocal(time, got);
        // SYSTEMTIME is eight WORDs with no padding, so memcmp compares each field, day of the
        // week and milliseconds included. When both sides refuse a time there is nothing to
        // compare.
        if (gotOk != expectedOk || (gotOk && memcmp(&got, &expected, sizeof got) != 0)) {
          // Three mismatches at most are printed for a zone, but the count goes on for the check
          // after the loops.
          if (++mismatches <= 3)
            ADD_FAILURE() << c.name << ": " << utc.wYear << "-" << utc.wMonth << "-" << utc.wDay
                          << " " << utc.wHour << ":" << utc.wMinute << " UTC gives "
                          << got.wHour << ":" << got.wMinute << ", the system "
                          << expected.wHour << ":" << expected.wMinute;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

// The first and last days the calendar holds go to the system as they are.
TEST(ZoneClock, TimesAtTheCalendarsEndsAsTheSystemGivesThem) {
  const TIME_ZONE_INFORMATION zone =
      Zone(300, 0, -60, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2));
  ZoneClock clock(zone);
  // The low half comes first. Zero is the start of 1601, which five hours to the west still lies
  // in 1600; 3600 is just 360 microseconds later; the last is the largest value
  // FileTimeToSystemTime takes.
  const FILETIME times[] = {{0, 0}, {3600, 0}, {0xFFFFFFFF, 0x7FFFFFFF}};
  for (const FILETIME& time : times) {
    SYSTEMTIME utc = {}, expected = {}, got = {};
    // Either step may fail, and both count as a refusal that the clock has to share. The
    // structures start zeroed because a failed first step skips the second.
    const bool expectedOk = FileTimeToSystemTime(&time, &utc) &&
                            SystemTimeToTzSpecificLocalTime(&zone, &utc, &expected);
    EXPECT_EQ(clock.ToLocal(time, got), expectedOk);
    if (expectedOk) {
      EXPECT_EQ(memcmp(&got, &expected, sizeof got), 0);
    }
  }
}

}  // namespace
}  // namespace filesystem_xtra
