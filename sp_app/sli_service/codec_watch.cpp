// A codec loses its programming when its clock fails or its supply dips. One slot is looked at each second.
#include "sp_app/core/card_identity.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/sli_service/slac/slac.h"
#include "sp_app/sli_service/slm/slm.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

constinit Slot SLC2_RECOVERY_SLOT;

bool is_watched(const StationGroup& group) {
  if (group.init_state() != InitState::running) return false;
  return group.type == CardType::slm ||
         (is_one_of(group.type, CardType::slac16, CardType::slac8) && LP_CARD_STS[group.slot]);
}

// A pulled card reads all ones, which would be a lost clock. A codec programmed anew leaves the calls on its
// lines idle, and the MP's orders undone. A card put back before card supervision saw it go has lost its
// line power with its codecs' set-up, and only the budget switches it on: the budget is worked out again,
// which leaves a card that kept its power as it is.
void check(const StationGroup& group) {
  if (!is_watched(group) || !card_answers(group.slot)) return;
  const bool set_up =
      group.type == CardType::slm ? watch_slm_codecs(group.module()) : watch_slac_codecs(group);
  if (!set_up) return;
  restore_lines(group);
  request_power_budget();
}

}  // namespace

void SLC2_1000MS_TIMER() {
  if (!SLC2_RECOVERY_FLAG) return;
  const Slot slot = SLC2_RECOVERY_SLOT;
  SLC2_RECOVERY_SLOT = Slot((slot.value + 1) % Slot::count);

  // A card that is being restarted has lost its set-up on purpose.
  if (is_restarting(slot)) return;
  for_each_station_group([slot](const StationGroup& group) {
    if (group.slot == slot) check(group);
  });
}

}  // namespace sp
