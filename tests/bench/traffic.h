// Both slots full of one family: first idle, then with every line busy.
#pragma once

#include "tests/bench/families.h"

namespace bench {

// Simulated time for each unit of the host's.
struct Speed {
  double per_wall_time = 0;
  double per_cpu_time = 0;
};

// The times are the worst seen, on the virtual clock; 0 where the family has no such step.
struct TrafficFigures {
  Speed idle;
  Speed busy;
  double tick_share = 0;  // of the 10 ms period
  unsigned missed_ticks = 0;
  Nanoseconds off_hook = 0;
  Nanoseconds command = 0;
  unsigned start_up_blocks = 0;  // of memory, taken from the kernel
  unsigned later_blocks = 0;
};

// Needs a fresh cabinet. Throws script::Failure if a line does not answer.
TrafficFigures measure_traffic(const Family& family);

}  // namespace bench
