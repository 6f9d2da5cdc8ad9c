// File times as local times in one time zone, for the many times of one
// listing: the zone's two changes of a year are worked out once for that
// year, and every time is then shifted by plain arithmetic, with the same
// results as SystemTimeToTzSpecificLocalTime in that zone.
#pragma once

#include <windows.h>

namespace filesystem_xtra {

class ZoneClock {
 public:
  explicit ZoneClock(const TIME_ZONE_INFORMATION& zone);
  // False for a time the calendar or the zone cannot hold.
  bool ToLocal(const FILETIME& time, SYSTEMTIME& local);

 private:
  // A change of the year `year` (a zone's day rule) as UTC ticks.
  bool ChangeInstant(const SYSTEMTIME& rule, int year, LONG bias, long long& ticks) const;
  bool LoadYear(int year);

  TIME_ZONE_INFORMATION zone_;
  bool arithmetic_;  // false: every time goes to the system
  int year_ = -1;    // the year whose changes are loaded
  long long daylightStarts_ = 0, daylightEnds_ = 0;  // UTC ticks
};

}  // namespace filesystem_xtra
