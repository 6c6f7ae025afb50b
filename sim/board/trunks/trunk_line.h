// The wires between a trunk circuit and the far end. A card's model owns one for each port.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sim/board/card.h"

namespace sim {

// What the far end can put on the wires. `seizure` is the E lead of a tie line, or the loop of a DID call.
enum class FarSignal { ringing, battery, reversal, meter, ground, seizure, alarm };
constexpr size_t far_signal_count = 7;

class TrunkLine {
 public:
  TrunkLine(const Card& card, unsigned position) : port_(card.port(position)) {}

  unsigned port() const { return port_; }

  // The circuit's side

  // Traced as `trunk N loop closed` and `open`. Closing the loop trips the ringing.
  void set_loop(bool closed);
  bool loop_closed() const { return closed_; }

  bool has(FarSignal signal) const;
  bool has_current() const { return closed_ && has(FarSignal::battery); }

  // The far end's side. It keeps its signals while cards come and go, and starts with battery alone.
  static void apply(unsigned port, FarSignal signal, bool on);

 private:
  unsigned port_;
  bool closed_ = false;
};

// A card's model whose circuits are trunks tells what one of them puts on the wires now.
class TrunkCircuits {
 public:
  virtual ~TrunkCircuits() = default;
  // Nothing where the port is none of its circuits.
  virtual std::optional<std::string> shown(unsigned port) const = 0;
};

}  // namespace sim
