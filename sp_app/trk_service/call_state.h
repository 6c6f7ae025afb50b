// What the call state of a port record means on a trunk. The main loop sets a job's bit, and the job, in
// the 10 ms or 50 ms thread, clears it when it is done.
//
//   digit        pulses to dial, or pulses received      duration      ticks left of a timed break
//   mp_seq       what the end report returns             cad_pattern   the polarity last accepted
//   sig_a        line events counted by a detector       sig_b         those that the machine has taken
#pragma once

#include "sp_app/core/port_record.h"

namespace sp::trunk {

namespace line_flag {
constexpr uint8_t digit_timed = 0x01;  // the card's dialler has been started
constexpr uint8_t dialling = 0x02;     // the loop is not supervised meanwhile
constexpr uint8_t send_wink = 0x04;
constexpr uint8_t count_pulses = 0x10;
constexpr uint8_t await_wink = 0x80;
}  // namespace line_flag

namespace port_flag {
constexpr uint8_t line_test = 0x01;
constexpr uint8_t busy = 0x02;
constexpr uint8_t digit_end = 0x04;
constexpr uint8_t await_ground = 0x08;
constexpr uint8_t outgoing = 0x10;
constexpr uint8_t pattern_armed = 0x40;  // kept here, so that no pattern outlives its call
constexpr uint8_t digit_running = 0x80;
}  // namespace port_flag

// The bits of hook_events. A request stays set until the call state is cleared, unless a state says
// otherwise.
namespace mp_request {
constexpr uint8_t release = 0x02;
constexpr uint8_t flash_begun = 0x04;  // the flash has taken the line
constexpr uint8_t answer = 0x08;
constexpr uint8_t flash = 0x10;
constexpr uint8_t second_answer = 0x20;
constexpr uint8_t break_running = 0x40;
constexpr uint8_t flash_cut = 0x80;  // in place of a flash that a reset of the line circuit has cut
}  // namespace mp_request

namespace trk_flag {
constexpr uint8_t loop_opened = 0x01;  // by a reset of the line circuit: the call has lost its loop for good
constexpr uint8_t reversed = 0x02;
constexpr uint8_t answer_with_break = 0x04;
constexpr uint8_t watch_polarity = 0x08;
constexpr uint8_t reversal_pulse = 0x10;
constexpr uint8_t caller_id_expected = 0x20;
constexpr uint8_t path_dropped = 0x40;  // E&M: while the E lead is away
}  // namespace trk_flag

// The bits of `told`: which of told_line and told_path hold what was last written, and what else is on.
namespace told_flag {
constexpr uint8_t line = 0x01;  // on a codec's port, its pins
constexpr uint8_t path = 0x02;
constexpr uint8_t path_codes = 0x04;  // since the path was last disconnected
constexpr uint8_t seized = 0x08;      // the call has closed the loop or grounded the ring lead
constexpr uint8_t did_answer = 0x10;
constexpr uint8_t did_mode = 0x20;
constexpr uint8_t ring_send = 0x40;
}  // namespace told_flag

// The values of `request`.
namespace ring_down_request {
constexpr uint8_t ring = 1;
constexpr uint8_t withdrawn = 2;
}  // namespace ring_down_request

// Every machine rests in the first, and an outgoing call starts in the second.
constexpr uint8_t idle_state = 0;
constexpr uint8_t seizure_state = 6;

constexpr uint8_t no_digit = 0xFF;

inline bool is_busy(const port_rec& port) { return port.port_flags.has(port_flag::busy); }
inline bool is_dialling(const port_rec& port) { return port.line_flags.has(line_flag::dialling); }
inline bool is_line_test(const port_rec& port) { return port.port_flags.has(port_flag::line_test); }
inline bool is_requested(const port_rec& port, uint8_t requests) { return port.hook_events.has(requests); }

inline void start_counting_pulses(port_rec& port) {
  port.digit = no_digit;
  port.line_flags.set(line_flag::count_pulses);
}

// A line event is a polarity reversal or a meter pulse.
inline bool has_line_event(const port_rec& port) { return port.sig_a != port.sig_b; }
inline void forget_line_events(port_rec& port) { port.sig_a = port.sig_b = 0; }

inline bool take_line_event(port_rec& port) {
  if (!has_line_event(port)) return false;
  ++port.sig_b;
  return true;
}

// Lets a timer go on from where it stands.
inline void resume(port_rec& port, const PortTimer& timer) { port.timer_run.set(timer.bit); }

inline void start_alone(port_rec& port, const PortTimer& timer) {
  port.timer_run = {};
  timer.start(port);
}

inline void cancel(port_rec& port, const PortTimer& timer) {
  timer.stop(port);
  port.*timer.counter = 0;
}

}  // namespace sp::trunk
