// How a waiting message is shown on a station.
#pragma once

#include <cstdint>

#include "sp_app/core/card_types.h"
#include "sp_app/core/settings.h"

namespace sp {

// Times in 100 ms ticks.
struct LampCadence {
  bool blinking = false;
  uint8_t on_time = 0;
  uint8_t off_time = 0;
};

// From 08/1.
inline constinit LampCadence slc_msg_wait;  // SLC and SLAC cards
inline constinit LampCadence slm_msg_wait;
inline constinit LampCadence dxt_mwi;
inline constinit LampCadence vxt_mwi;

// The blinking of one family; all its lamps keep the same time.
class Blinker {
 public:
  enum class Step { none, steady, first_phase_ends, second_phase_ends };

  // Every 100 ms. A phase of time n lasts n + 1 ticks.
  Step tick(const LampCadence& cadence);

 private:
  bool second_phase_ = false;
  uint8_t ticks_ = 0;
};

// These countries reverse the line's polarity where the others light a lamp.
inline bool shows_messages_by_polarity() {
  return is_one_of(COUNTRY_CODE_1, Country::france, Country::italy, Country::spain);
}

}  // namespace sp
