/*
 * Joins station circuits and telephones through a table with one socket for each port. A circuit
 * enters its line there and drives it, while the telephone's side reaches the same socket by port
 * number to move its contact or dial. The loop counts as closed when the line is really fed and
 * the contact is closed, and sense() works this out again after either side changes.
 */
#include "sim/board/station_line.h"

#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"

namespace sim {
namespace {

struct Socket {
  StationLine* line = nullptr;
  bool contact_closed = false;
};

std::array<Socket, slot_count * board::ports_per_slot> sockets;

}  // namespace

StationLine::StationLine(const Card& card, unsigned position) : card_(card), port_(card.port(position)) {
  sockets[port_].line = this;
}

StationLine::~StationLine() { sockets[port_].line = nullptr; }

void StationLine::drive(const LineDrive& drive) {
  wanted_ = drive;
  // Without feed or card power only the path survives. The full request stays in wanted_, so
  // power_changed() can apply it again when the power returns.
  const LineDrive next = drive.fed && card_.line_power() ? drive : LineDrive{.path = drive.path};
  const auto change = [&](const char* name, bool LineDrive::*part) {
    if (std::exchange(actual_.*part, next.*part) != next.*part)
      trace("line %u %s %s", port_, name, on_off(next.*part));
  };
  change("feed", &LineDrive::fed);
  change("lamp", &LineDrive::lamp);
  change("reversal", &LineDrive::reversed);
  change("ringing", &LineDrive::ringing);
  change("path", &LineDrive::path);
  // This comes last, when actual_ is complete, because the loop callback may call drive() again.
  sense();
}

void StationLine::show(unsigned port) {
  const StationLine* line = sockets.at(port).line;
  if (line == nullptr) return trace("line %u shows nothing", port);
  const LineDrive& now = line->actual_;
  trace("line %u shows feed %s lamp %s reversal %s ringing %s path %s", port, on_off(now.fed),
        on_off(now.lamp), on_off(now.reversed), on_off(now.ringing), on_off(now.path));
}

void StationLine::sense() {
  const bool closed = actual_.fed && sockets[port_].contact_closed;
  // The new state is stored before the callback runs, so a nested drive() that leaves the loop as
  // it is does not call back again.
  if (std::exchange(loop_closed_, closed) != closed && on_loop_change) on_loop_change();
}

void StationLine::send_caller_id(std::span<const uint8_t> message) const {
  trace("line %u caller id%s", port_, hex(message).c_str());
}

void StationLine::set_contact(unsigned port, bool closed) {
  sockets.at(port).contact_closed = closed;
  if (StationLine* line = sockets[port].line) line->sense();
}

void StationLine::dial_tone(unsigned port, char key) {
  const StationLine* line = sockets.at(port).line;
  if (line != nullptr && line->loop_closed_ && line->on_tone_dial) line->on_tone_dial(key);
}

}  // namespace sim
