#include "sim/board/trunks/trunk_line.h"

#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"

namespace sim {
namespace {

struct FarEnd {
  FarEnd() { (*this)[FarSignal::battery] = true; }
  bool& operator[](FarSignal signal) { return signals[static_cast<size_t>(signal)]; }

  std::array<bool, far_signal_count> signals{};
};

std::array<FarEnd, slot_count * board::ports_per_slot> far_ends;

}  // namespace

void TrunkLine::set_loop(bool closed) {
  if (std::exchange(closed_, closed) == closed) return;
  trace("trunk %u loop %s", port_, closed ? "closed" : "open");
  if (closed) apply(port_, FarSignal::ringing, false);
}

bool TrunkLine::has(FarSignal signal) const { return far_ends[port_][signal]; }

void TrunkLine::apply(unsigned port, FarSignal signal, bool on) { far_ends.at(port)[signal] = on; }

}  // namespace sim
