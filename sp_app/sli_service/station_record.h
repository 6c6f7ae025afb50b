// What the state and flag bytes of a port record mean for a station.
#pragma once

#include "sp_app/core/port_record.h"

namespace sp {

enum class StationState : uint8_t {
  idle = 0,
  busy = 1,
  ringing = 2,
  opening_loop = 3,
  loop_open = 4,
  clearing = 5,  // with an on-hook report
  ring_stopped = 6,
  parked = 7,
};

// line_flags
namespace station_line {
constexpr uint8_t off_hook = 0x10;  // the detector looks for pulses, flash and on-hook
constexpr uint8_t ringing = 0x20;   // the ring service runs the cadence
constexpr uint8_t ring_start = 0x40;
}  // namespace station_line

// port_flags
namespace station_port {
constexpr uint8_t off_hook = 0x02;
constexpr uint8_t seized = 0x20;
}  // namespace station_port

// hook_events
namespace hook_event {
constexpr uint8_t on_hook = 0x02;
constexpr uint8_t flash = 0x80;
}  // namespace hook_event

// mwi_state
namespace mwi {
constexpr uint8_t waiting = 0x01;
constexpr uint8_t ring_ordered = 0x04;
}  // namespace mwi

// ring_trip
namespace trip {
constexpr uint8_t none = 0;
constexpr uint8_t seen = 1;    // by the detector
constexpr uint8_t paused = 2;  // by the state machine, until the closure proves true or false
}  // namespace trip

constexpr uint8_t no_digit = 0xFF;

inline bool is_in(const port_rec& station, StationState state) { return station.state == os::raw(state); }
inline void enter(port_rec& station, StationState state) { station.state = os::raw(state); }

inline bool is_off_hook(const port_rec& station) { return station.port_flags.has(station_port::off_hook); }
inline bool is_ringing(const port_rec& station) { return station.line_flags.has(station_line::ringing); }

// The MP has opened the loop, or ordered it opened, and its time is not up.
inline bool has_loop_open(const port_rec& station) {
  return is_in(station, StationState::opening_loop) || is_in(station, StationState::loop_open);
}

// A message waits, and the line is free to show it. 0C/2 overwrites the mark of a ring order, so the
// cadence is asked as well.
inline bool shows_message(const port_rec& station) {
  return station.mwi_state.value == mwi::waiting && !is_ringing(station) && !is_off_hook(station);
}

// A ringing that its line could not follow, as through a rest or a reload, starts again with its first burst.
inline void restart_cadence(port_rec& station) {
  if (is_ringing(station)) station.line_flags.set(station_line::ring_start);
}

// Also ends the cadence. The state machine reports it on its next pass.
inline void confirm_off_hook(port_rec& station) {
  station.hook_events = {};
  station.port_flags = {station_port::seized | station_port::off_hook};
  station.line_flags = {station_line::off_hook};
}

}  // namespace sp
