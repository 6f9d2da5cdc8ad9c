#include "bench_rounds.h"

#include <windows.h>

#include <algorithm>
#include <random>

namespace bench {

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
  // Each round runs the variants in an order of its own, the same from run
  // to run, so that no variant always runs after the same one (and inherits
  // its caches or its heat).
  std::vector<Variant*> order;
  for (auto& v : variants) order.push_back(&v);
  std::mt19937 shuffler(1);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), shuffler);
    for (Variant* v : order) {
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      for (int i = 0; i < runsPerRound; ++i) v->run();
      QueryPerformanceCounter(&end);
      const double perRun =
          double(end.QuadPart - start.QuadPart) / ticksPerMicrosecond / runsPerRound;
      v->best = std::min(v->best, perRun);
    }
  }
}

}  // namespace bench
