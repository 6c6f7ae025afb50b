// The timing of a waiting message on a line chip: the chip blinks a lamp by itself, but a reversal is ours
// to time.
#pragma once

#include <optional>

#include "os/bytes.h"
#include "sp_app/sli_service/linechip/line_mode.h"
#include "sp_app/sli_service/message_waiting.h"

namespace sp {

// As the lamp command takes them: the on time in the high byte and the off time in the low, in 25 ms.
constexpr uint16_t lamp_times(const LampCadence& cadence) {
  constexpr uint16_t steady = 0xFF01;
  constexpr unsigned units_per_tick = 4;
  if (!cadence.blinking) return steady;
  return os::low_byte(cadence.on_time * units_per_tick) << 8 |
         os::low_byte(cadence.off_time * units_per_tick);
}

// All lines of a family keep the same time.
class PolarityCadence {
 public:
  // Every 100 ms. Nothing: no change in this tick.
  std::optional<LineMode> tick(const LampCadence& cadence) {
    if (!cadence.blinking) return LineMode::reversed;
    if (++ticks_ >= cadence.on_time + cadence.off_time) ticks_ = 0;
    if (ticks_ == 0) return LineMode::reversed;
    if (ticks_ == cadence.on_time) return LineMode::standby;
    return std::nullopt;
  }

 private:
  uint16_t ticks_ = 0;
};

}  // namespace sp
