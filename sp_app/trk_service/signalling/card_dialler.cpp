// The register cards send dial pulses by themselves. We set their rate, and reckon when a digit is over.
#include "sp_app/core/bus.h"
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/line.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

// A card has one dialler for each four circuits.
constexpr uint16_t first_dialler = 0xB0;
constexpr uint16_t second_dialler = 0xF0;

uint8_t dialler_control() {
  constexpr uint8_t ratio_bits = 0x3F;
  constexpr uint8_t slow = 0x80;
  make_ratio = (make_ratio & ratio_bits) | (pulse_1020 == twenty_pulses_a_second ? 0 : slow);
  return make_ratio;
}

void check_dial_pps(Slot slot) { SLOT_WRITE(slot, first_dialler, dialler_control()); }
void check_dial_pps_1(Slot slot) { SLOT_WRITE(slot, second_dialler, dialler_control()); }

void start_digit(port_rec& port) {
  constexpr uint8_t implied_pause = 7;  // only what the pause has beyond this adds ticks
  const uint8_t pulses = os::low_nibble(port.digit);
  const uint8_t pause = parameters(port).digit_pause;

  if (!feeds_line(port)) send_pulses(port, pulses);
  port.dp_timer = pulses + 1 + (pause > implied_pause ? pause - implied_pause : 0);
  port.line_flags.set(line_flag::digit_timed);
}

// One tick is the time of one pulse.
void pulse_drive(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (!is_dialling(port)) continue;
    if (!port.line_flags.has(line_flag::digit_timed)) {
      start_digit(port);
    } else if (--port.dp_timer == 0) {
      port.port_flags.set(port_flag::digit_end);
      port.line_flags.clear(line_flag::dialling);
    }
  }
}

}  // namespace

void pulse_send() {
  for_each_running_slot([](Slot slot) {
    if (is_register_card(slot)) pulse_drive(circuits_of(slot));
  });
}

void pulse_recover() {
  using enum CardType;
  for (const Slot slot : card_slots) {
    if (!is_register_card(slot)) continue;
    if (is_one_of(cardtb[slot], loop6, loop7, loop8, did_dod)) check_dial_pps_1(slot);
    check_dial_pps(slot);
  }
}

// At start-up the port records have yet to be given their addresses.
void init_trk_8(Slot slot) {
  constexpr unsigned circuits = 8;
  constexpr uint16_t circuit_spacing = 16;

  check_dial_pps(slot);
  check_dial_pps_1(slot);
  for (unsigned circuit = 0; circuit < circuits; ++circuit) {
    SLOT_WRITE(slot, path_register_offset + circuit * circuit_spacing, 0);
    SLOT_WRITE(slot, circuit * circuit_spacing, 0);
  }
}

}  // namespace sp
