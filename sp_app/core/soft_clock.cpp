/*
 * Moves the shared clock on by a tenth per call and stamps console lines from it.
 */
#include "sp_app/core/soft_clock.h"

#include "platform/rtos.h"

namespace sp {
namespace {

bool carries(uint8_t& field, uint8_t highest) {
  if (++field <= highest) return false;
  field = 0;
  return true;
}

}  // namespace

void advance_system_clock() {
  SoftClock& clock = system_clock;
  // The chain stops at the first field that does not wrap: 10:59:59.9 runs through all four and
  // becomes 11:00:00.0.
  if (carries(clock.tenth, 9) && carries(clock.second, 59) && carries(clock.minute, 59))
    carries(clock.hour, 23);
}

void put_cur_time(TimeStamp form) {
  const SoftClock& clock = system_clock;
  if (form == TimeStamp::new_line) {
    rtl_printf("\n[%02d:%02d:%01d]", clock.minute, clock.second, clock.tenth);
  } else {
    rtl_printf("[%02d min][%02d sec][%01d msec]", clock.minute, clock.second, clock.tenth);
  }
}

}  // namespace sp
