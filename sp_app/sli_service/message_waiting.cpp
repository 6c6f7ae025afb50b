#include "sp_app/sli_service/message_waiting.h"

#include "sp_app/sli_service/slac/slac.h"
#include "sp_app/sli_service/slc/slc.h"
#include "sp_app/sli_service/slm/slm.h"
#include "sp_app/sli_service/stations.h"

namespace sp {

Blinker::Step Blinker::tick(const LampCadence& cadence) {
  if (!cadence.blinking) return Step::steady;
  if (ticks_++ < (second_phase_ ? cadence.off_time : cadence.on_time)) return Step::none;
  ticks_ = 0;
  second_phase_ = !second_phase_;
  return second_phase_ ? Step::first_phase_ends : Step::second_phase_ends;
}

void slc_mw_blink_control() {
  slc16_mw_blink_control();
  slc16_2_mw_control();
  slm_mw_control();
  if (!shows_messages_by_polarity()) return;
  duslic_driver().show_messages_by_polarity();
  vinetic_driver().show_messages_by_polarity();
}

}  // namespace sp
