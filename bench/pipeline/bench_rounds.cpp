#include "bench_rounds.h"

#include <windows.h>

#include <algorithm>

namespace {

double TicksPerMicrosecond() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(frequency.QuadPart) / 1e6;
}

}  // namespace

void MeasureInRounds(std::vector<Variant>& variants, int runsPerRound, int rounds) {
  const double ticksPerMicrosecond = TicksPerMicrosecond();
  for (auto& v : variants) v.run();  // warm caches and code
  for (int round = 0; round < rounds; ++round) {
    for (auto& v : variants) {
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      for (int i = 0; i < runsPerRound; ++i) v.run();
      QueryPerformanceCounter(&end);
      const double perRun =
          double(end.QuadPart - start.QuadPart) / ticksPerMicrosecond / runsPerRound;
      v.best = std::min(v.best, perRun);
    }
  }
}
