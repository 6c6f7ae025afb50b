// The pair of wires between a station circuit and its telephone. A card's model owns one for each port, says
// what it puts on the wires, and senses the loop; the changes appear in the trace as `line N ...`.
#pragma once

#include <span>

#include "sim/board/card.h"

namespace sim {

// Traced as feed, ringing, reversal, lamp and path, each on or off.
struct LineDrive {
  bool fed = false;  // without feed, the rest but `path` counts as off
  bool ringing = false;
  bool reversed = false;
  bool lamp = false;
  bool path = false;  // the circuit passes speech
};

class StationLine {
 public:
  StationLine(const Card& card, unsigned position);
  ~StationLine();

  StationLine(const StationLine&) = delete;
  StationLine& operator=(const StationLine&) = delete;

  // The circuit's side

  void drive(const LineDrive& drive);
  void power_changed() { drive(wanted_); }  // pass Device::power_changed on to here

  // Current flows: the telephone closes the loop, and the line is fed.
  bool loop_closed() const { return loop_closed_; }

  // Traced as `line N caller id BYTES`.
  void send_caller_id(std::span<const uint8_t> message) const;

  std::function<void()> on_loop_change;        // may come from within drive()
  std::function<void(char key)> on_tone_dial;  // 0-9, *, #, A-D; only while the loop is closed

  // The telephone's side. It keeps its contact while cards come and go.

  static void set_contact(unsigned port, bool closed);
  static void dial_tone(unsigned port, char key);

  // Traced as `line N shows feed on lamp off ...`, what the circuit puts on the wires now; `line N shows
  // nothing` where no circuit serves the port.
  static void show(unsigned port);

 private:
  void sense();

  const Card& card_;
  unsigned port_;
  LineDrive wanted_;
  LineDrive actual_;
  bool loop_closed_ = false;
};

}  // namespace sim
