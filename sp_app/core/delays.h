// The busy waits that space register accesses. The drivers count in the units that the hardware was
// qualified with: steps of an empty loop on the board's processor.
#pragma once

#include "platform/rtos.h"

namespace sp {

inline void spin_steps(uint32_t steps) {
  constexpr uint32_t steps_per_microsecond = 48;
  rtl_delay(microseconds(steps) / steps_per_microsecond);
}

inline void delay_msec(uint16_t count) { rtl_delay(milliseconds(count)); }
inline void delay_msec_wa(uint16_t count) { rtl_delay(milliseconds(count)); }
inline void delay_usec(uint16_t count) { rtl_delay(microseconds(count)); }

inline void delay_int_loop(uint16_t count) { spin_steps(30 * count); }
inline void delay_int_loop2(uint32_t count) { spin_steps(170 * count); }
inline void delay_2m(uint32_t count) { spin_steps(4000 * count); }
inline void delay_dlm(uint16_t count) { spin_steps(4000 * count); }

// The one that sleeps.
inline void ThreadDelay(uint32_t msec) {
  rtl_printf("ThreadDelay\n");
  rtl_sleep(milliseconds(msec));
}

}  // namespace sp
