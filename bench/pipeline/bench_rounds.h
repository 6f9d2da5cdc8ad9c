// Timing in interleaved rounds: every variant runs a round in turn, again and
// again, in an order shuffled from round to round; the figure kept is each
// variant's best round mean, which is the one least disturbed by the machine.
#pragma once

#include <functional>
#include <vector>

namespace bench {

struct Variant {
  const char* name;
  std::function<void()> run;  // one frame, or one sample
  double best = 1e300;        // µs per run
};

// Runs each variant `runsPerRound` times per round for `rounds` rounds,
// after one warm-up run each.
void MeasureInRounds(std::vector<Variant>& variants, int runsPerRound, int rounds);

}  // namespace bench
