// The 20 ms scan of the trunks: seizures, dial pulses, tip ground, and the end of a timed loop break.
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/line.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/signalling/pulse_counter.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

// The ground must hold for more than this many samples in a row, so the ninth one, at about 180
// ms, closes the loop.
constexpr uint8_t gnd_detect_counter = 8;

// True on one scan only, since the request is taken away as the break ends. A duration of 2 is
// counted down on two scans, and the third ends the break; a duration of 0 ends it at once.
bool break_ends(port_rec& port) {
  if (!is_requested(port, mp_request::break_running)) return false;
  if (port.duration == 0) return port.hook_events.take(mp_request::break_running);
  --port.duration;
  return false;
}

void CHECK_TRK_FLASH(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    // break_ends stands first because it does the counting: a ring_down port also uses up its
    // request, but its loop is not closed here.
    if (break_ends(port) && port.port_kind != CardType::ring_down) close_loop(port);
  }
}

void CHECK_DOD_FLASH(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    // The state is tested first, so below seizure_state the duration stands still and the request
    // stays pending.
    if (port.state >= seizure_state && break_ends(port)) drive(port, Drive::dod_closed);
  }
}

void GND_detect(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (!port.port_flags.has(port_flag::await_ground)) continue;
    if (!senses(port, sense::tip_ground)) {
      // One sample without ground starts the count again, so separate short contacts do not add
      // up.
      port.dp_debounce = 0;
    } else if (++port.dp_debounce > gnd_detect_counter) {
      port.port_flags.clear(port_flag::await_ground);
      close_loop(port);
    }
  }
}

void scan_card(Slot slot) {
  const Range<HwPort> ports = circuits_of(slot);
  receives_digits(slot) ? trk_dial_count(ports) : CHECK_TRK_FLASH(ports);
  if (cardtb[slot] == CardType::did_dod) CHECK_DOD_FLASH(ports);
  if (cardtb[slot] == CardType::ground_start) GND_detect(ports);
}

// Each port of such a card has a kind of its own.
void scan_packed_card(Slot slot) {
  // The scanners take ranges, so each port is passed as a range of one.
  for (const HwPort port : circuits_of(slot)) {
    switch (porttb[port].port_kind) {
      case CardType::em4: trk_dial_count({port, 1}); break;
      case CardType::did: trk_did_dial_count({port, 1}); break;
      default: CHECK_TRK_FLASH({port, 1});
    }
  }
}

// True when the seizure is to be acknowledged at once.
bool detect_seizure(port_rec& port, uint8_t signal) {
  if (is_busy(port)) return false;
  // Counts samples in a row, and one without the signal sets it back to 0. With a detection_time
  // of 5, the sixth sample seizes the port.
  port.tmr_20ms = senses(port, signal) ? port.tmr_20ms + 1 : 0;
  if (port.tmr_20ms <= parameters(port).detection_time) return false;

  // From here is_busy keeps the port out of this check, so a seizure is acted on once.
  port.port_flags.set(port_flag::busy);
  if (parameters(port).start_type == StartType::immediate) {
    // The counter is reset before counting starts, so that a state left by an earlier call cannot
    // become part of the first digit.
    reset_pulse_counter(port);
    start_counting_pulses(port);
  }
  // With a start type other than incoming_wink, the port becomes busy but the caller does not
  // answer the line.
  return parameters(port).start_type == StartType::incoming_wink;
}

void DID_hook_off(Range<HwPort> ports) {
  for (const HwPort port : ports) {
    if (detect_seizure(porttb[port], sense::incoming_loop)) drive(porttb[port], Drive::closed);
  }
}

void detect_packed_seizures(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (port.port_kind == CardType::did && detect_seizure(port, sense::did_loop)) {
      operate(port, Relay::did_answer, true);
    }
  }
}

}  // namespace

// A break that a card's reset cut would otherwise end as a pulse once the card runs.
void CHECK_DIAL_TRK() {
  for (const Slot slot : card_slots) {
    // This comes before the is_running test, which skips cards that are not being sampled.
    if (is_restarting(slot) && is_register_card(slot)) forget_pulses(circuits_of(slot));
    if (!is_running(slot)) continue;
    switch (CARDID[slot]) {
      case CardClass::register_trunk:
      case CardClass::qslac8:
      case CardClass::qslac16: scan_card(slot); break;
      case CardClass::packed_trunk: scan_packed_card(slot); break;
      default: for_each_trunk_module(slot, CHECK_TRK_FLASH);
    }
  }
}

void CHECK_DID_HOF() {
  for_each_running_slot([](Slot slot) {
    switch (cardtb[slot]) {
      case CardType::did_dod:
        // Written anew on every pass before the seizures are checked, so another start type stored
        // for these ports does not last.
        for (const HwPort port : circuits_of(slot)) portdb[port].start_type = StartType::immediate;
        [[fallthrough]];
      case CardType::did:
      case CardType::em3: DID_hook_off(circuits_of(slot)); break;
      case CardType::codec_legacy: detect_packed_seizures(circuits_of(slot)); break;
      default: break;
    }
  });
}

}  // namespace sp
