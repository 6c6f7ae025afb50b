// Trunks behind codecs have no dialler, so the 10 ms thread plays each digit on the loop relay.
#include "sp_app/core/dial_digits.h"
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/qslac/pins.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

// In steps of 10 ms.
constexpr unsigned make_steps = 4;
constexpr unsigned pulse_steps = 10;
constexpr unsigned steps_in_100ms = 10;

struct pulse_step_entry {
  std::array<SlicOutput, pulses_of_zero * pulse_steps + 1> steps;
  uint8_t length;
  uint8_t index;
  SlicOutput last;  // written to the codec
  uint16_t pause;   // steps to wait after the last
};

constinit PerPort<pulse_step_entry> pulse_pattern{};

// Each pulse is a make and a break, and a last make closes the loop again.
void Make_Pulse_Pattern(uint8_t pulses, uint8_t pause, pulse_step_entry& pattern) {
  pattern = {};
  pattern.length = (pulses < pulses_of_zero ? pulses : pulses_of_zero) * pulse_steps + 1;
  pattern.pause = pause * steps_in_100ms;
  for (unsigned step = 0; step < pattern.length; ++step) {
    pattern.steps[step] = step % pulse_steps < make_steps ? SlicOutput::loop_closed : SlicOutput::loop_open;
  }
}

void play_step(port_rec& port, pulse_step_entry& pattern) {
  if (pattern.index < pattern.length) {
    const SlicOutput output = pattern.steps[pattern.index++];
    if (output != pattern.last) slac_control(port, output);
    pattern.last = output;
  } else if (pattern.pause > 0) {
    --pattern.pause;
  } else {
    port.port_flags.clear(port_flag::pattern_armed);
    port.port_flags.set(port_flag::digit_end);
    port.line_flags.clear(line_flag::dialling);
  }
}

void play_digits(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (!port.port_flags.has(port_flag::digit_running) || port.port_flags.has(port_flag::digit_end)) continue;
    if (!port.port_flags.has(port_flag::pattern_armed)) {
      Make_Pulse_Pattern(port.digit, parameters(port).digit_pause, pulse_pattern[number]);
      port.port_flags.set(port_flag::pattern_armed);
    }
    play_step(port, pulse_pattern[number]);
  }
}

}  // namespace

void Dial_Pulse() {
  for_each_running_slot([](Slot slot) {
    is_qslac_card(slot) ? play_digits(circuits_of(slot)) : for_each_trunk_module(slot, play_digits);
  });
}

}  // namespace sp
