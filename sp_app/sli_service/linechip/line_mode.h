// What a line chip can be asked to do with a line. Each driver knows from which feed it may.
#pragma once

#include <cstdint>

namespace sp {

// The services use the first five. The console may ask for any number, and several mean the same.
enum class LineMode : uint8_t {
  active = 0,
  standby = 2,
  disabled = 4,
  reversed = 7,
  ring_burst = 10,
  active_reversed = 1,
  active_same_polarity = 11,
  active_b = 6,
  active_c = 13,
  active_d = 14,
  standby_b = 17,
  special = 21,  // VINETIC-xT only
};

}  // namespace sp
