/*
 * Holds the far end's signals in one table shared by the whole program and indexed by port, while
 * a TrunkLine keeps only its port number and loop state. The far end writes the table through
 * apply and the circuit reads it through has, so a new TrunkLine on the same port finds the
 * signals as they were left. The script's show command asks the card's circuits for their state
 * and doesn't read the table itself.
 */
#include "sim/board/trunks/trunk_line.h"

#include <utility>

#include "sim/board/board.h"
#include "sim/board/trunks/trunk_cards.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim {
namespace {

struct FarEnd {
  FarEnd() { (*this)[FarSignal::battery] = true; }
  bool& operator[](FarSignal signal) { return signals[static_cast<size_t>(signal)]; }

  std::array<bool, far_signal_count> signals{};
};

std::array<FarEnd, slot_count * board::ports_per_slot> far_ends;

// Traced as `trunk N shows loop closed ...`, or `trunk N shows nothing` where no trunk circuit serves it.
void show(const script::Arguments& arguments) {
  const unsigned port = arguments.number("port");
  const Card* card = board::card(board::locate(port).slot);
  for (const TrunkCircuits* circuits :
       card != nullptr ? card->find<TrunkCircuits>() : std::vector<TrunkCircuits*>{}) {
    if (const auto shown = circuits->shown(port)) return trace("trunk %u shows %s", port, shown->c_str());
  }
  trace("trunk %u shows nothing", port);
}

}  // namespace

void TrunkLine::set_loop(bool closed) {
  // Setting the state the loop already has does nothing, so a repeated close neither traces again
  // nor clears a ringing signal applied since.
  if (std::exchange(closed_, closed) == closed) return;
  trace("trunk %u loop %s", port_, closed ? "closed" : "open");
  if (closed) apply(port_, FarSignal::ringing, false);
}

// Unlike apply, this index isn't range-checked, so port_ must be below slot_count times
// ports_per_slot.
bool TrunkLine::has(FarSignal signal) const { return far_ends[port_][signal]; }

void TrunkLine::apply(unsigned port, FarSignal signal, bool on) { far_ends.at(port)[signal] = on; }

void install_trunk_show() {
  script::define("trunk <port:64..191> show", "traces what the circuit puts on the wires now", show);
}

}  // namespace sim
