// The detectors of meter pulses and polarity reversals. They only count; the state machines report.
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/line.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

// In samples of 50 ms.
constexpr uint8_t pulse_edge_debounce = 2;
constexpr uint8_t longest_reversal_pulse = 240;

// A reversal pulse of a class counts when its length lies between these two. Class n is about n x 100 ms.
constexpr uint8_t highest_reversal_class = 25;
constexpr int PRS_100ms_LOW(int pulse_class) { return pulse_class < 4 ? 1 : 2 * pulse_class - 5; }
constexpr int PRS_100ms_HIGH(int pulse_class) { return 2 * pulse_class + 3; }

bool is_of_class(uint8_t length, uint8_t pulse_class) {
  return pulse_class <= highest_reversal_class && length > PRS_100ms_LOW(pulse_class) &&
         length < PRS_100ms_HIGH(pulse_class);
}

// The register cards that sense charging signals.
bool has_charging_input(CardType type) {
  using enum CardType;
  return is_one_of(type, loop4, loop6, loop7, loop8, loop_alarm, did_dod);
}

// A pulse counts at the end of the pause behind it, so a short gap does not split it.
void METER_PULSE_DETECT(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (!is_busy(port) || parameters(port).charging != Charging::meter_pulses) continue;
    if (senses(port, sense::meter_pulse)) {
      ++port.sig_count;
      port.tmr_20ms = 0;
    } else if (++port.tmr_20ms > METER_PAUSE_MIN) {
      if (port.sig_count > METER_PULSE_MIN) ++port.sig_a;
      port.sig_count = 0;
    }
  }
}

void accept_polarity(port_rec& port, uint8_t sample) {
  port.cad_pattern = sample;
  port.sig_count = 0;
}

void detect_steady_reversal(port_rec& port, uint8_t bit, unsigned debounce) {
  const uint8_t sample = polarity_sample(port);
  if (!is_reversal(port, sample, bit)) {
    port.sig_count = 0;
  } else if (++port.sig_count > debounce) {
    ++port.sig_a;
    accept_polarity(port, sample);
  }
}

void detect_reversal_pulse(port_rec& port) {
  const uint8_t sample = polarity_sample(port);
  const bool changed = is_reversal(port, sample);

  if (!port.trk_flags.has(trk_flag::reversal_pulse)) {
    if (changed) ++port.sig_count;
    if (port.sig_count <= pulse_edge_debounce) return;
    port.trk_flags.set(trk_flag::reversal_pulse);
  } else {
    const uint8_t length = ++port.sig_count;
    if (length <= (changed ? pulse_edge_debounce : longest_reversal_pulse)) return;
    if (changed && is_of_class(length, parameters(port).reversal_class)) ++port.sig_a;
    port.trk_flags.clear(trk_flag::reversal_pulse);
  }
  accept_polarity(port, sample);
}

void POLAR_SIGNAL_DETECT(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    const trunk_param_rec& settings = parameters(port);
    if (!is_busy(port) || settings.charging != Charging::reversal) continue;
    if (!port.trk_flags.has(trk_flag::watch_polarity)) continue;

    if (settings.reversal_class == 0) {
      detect_steady_reversal(port, sense::polarity, 2 * settings.debounce);
    } else {
      detect_reversal_pulse(port);
    }
  }
}

void POLAR_SIGNAL_DOD(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (is_busy(port)) detect_steady_reversal(port, sense::dod_polarity, parameters(port).debounce);
  }
}

}  // namespace

void CHECK_MPD_PLS() {
  for_each_running_slot([](Slot slot) {
    if (has_charging_input(cardtb[slot])) METER_PULSE_DETECT(trunks_of(slot));
  });
}

// A codec that its bring-up has yet to program tells nothing of the line's polarity.
void CHECK_PRS_SIGNAL() {
  for_each_running_slot([](Slot slot) {
    if (cardtb[slot] == CardType::did_dod) {
      POLAR_SIGNAL_DOD(trunks_of(slot));
    } else if (has_charging_input(cardtb[slot])) {
      POLAR_SIGNAL_DETECT(trunks_of(slot));
    } else if (is_qslac_trunk(cardtb[slot])) {
      if (SCP_INIT_END[slot] == InitState::running) POLAR_SIGNAL_DETECT(trunks_of(slot));
    } else {
      for (const Module module : modules_of(slot)) {
        if (is_trunk_module(module) && UNI_INIT_END[module] == InitState::running) {
          POLAR_SIGNAL_DETECT(ports_of(module));
        }
      }
    }
  });
}

}  // namespace sp
