/*
 * Turns samples of a line into digits with a small state machine kept in each port's record. A
 * sensed signal is a make and its absence a break; a break of valid length adds a pulse, and a
 * make that outlasts the limit ends the digit and stores the count in port.digit. Only ports
 * flagged count_pulses are sampled.
 */
#include "sp_app/trk_service/signalling/pulse_counter.h"

#include "sp_app/core/settings.h"
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/line.h"

namespace sp::trunk {
namespace {

enum State : uint8_t { between_digits, in_break, after_glitch, in_make, in_long_break };

// In samples: every 20 ms, and in Spain every 10 ms.
struct PulseLimits {
  uint8_t shortest_break;
  uint8_t longest_break;
  uint8_t longest_make;
};

// At 20 ms a sample, a break of 1 to 15 samples, up to about 300 ms, is a pulse, and the seventh
// sample of make ends the digit.
constexpr PulseLimits usual_limits{1, 15, 6};
constexpr PulseLimits spanish_limits{4, 32, 14};

void begin_run(port_rec& port, State run) {
  // The sample that starts a run is already its first.
  port.dp_timer = 1;
  port.dp_state = run;
}

void on_break(port_rec& port, const PulseLimits& limits) {
  switch (port.dp_state) {
    case between_digits: port.dp_pulses = 0; [[fallthrough]];
    case in_make: return begin_run(port, in_break);
    case in_break:
      if (++port.dp_timer <= limits.longest_break) return;
      port.dp_debounce = 0;
      port.dp_state = in_long_break;
      return;
    // The break goes on as if the single make had not come. With the Spanish limits, three samples
    // of break, one of make and one of break give a timer of 4, which is long enough for a pulse.
    case after_glitch:
      ++port.dp_timer;
      port.dp_state = in_break;
      return;
    case in_long_break: return;
    default: return reset_pulse_counter(port);
  }
}

void on_make(port_rec& port, const PulseLimits& limits) {
  switch (port.dp_state) {
    case in_break:
      if (port.dp_timer < limits.shortest_break) {
        port.dp_state = after_glitch;
        return;
      }
      ++port.dp_pulses;
      port.tmr_100ms = 0;  // the breaks of a digit must not add up to a lost loop
      return begin_run(port, in_make);
    case in_make:
      if (++port.dp_timer <= limits.longest_make) return;
      port.digit = port.dp_pulses;
      [[fallthrough]];
    // A make in any other state, such as after a long break or a second one after a glitch, drops
    // the digit without storing it.
    default: return reset_pulse_counter(port);
  }
}

void count_pulses(Range<HwPort> ports, uint8_t signal) {
  const PulseLimits& limits = in_country(Country::spain) ? spanish_limits : usual_limits;
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (!port.line_flags.has(line_flag::count_pulses)) continue;
    senses(port, signal) ? on_make(port, limits) : on_break(port, limits);
  }
}

}  // namespace

void trk_dial_count(Range<HwPort> ports) { count_pulses(ports, sense::incoming_loop); }
void trk_did_dial_count(Range<HwPort> ports) { count_pulses(ports, sense::did_loop); }

void reset_pulse_counter(port_rec& port) { port.dp_state = between_digits; }
void forget_pulses(Range<HwPort> ports) {
  for (const HwPort port : ports) {
    if (porttb[port].line_flags.has(line_flag::count_pulses)) reset_pulse_counter(porttb[port]);
  }
}

bool is_between_digits(const port_rec& port) { return port.dp_state == between_digits; }

}  // namespace sp::trunk
