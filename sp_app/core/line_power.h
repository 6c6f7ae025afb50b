// The switch for each card's line power. The budget that works it is in cards/power_budget.h.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

inline PerSlot<bool> POWER_SLOT;  // the slot has line power
inline PerSlot<bool> SLOT_PSU;    // what its power register was last told

// False for a station that the budget leaves without power: it is not served and not reported.
inline constinit PerPort<bool> SNO2PWRNO = PerPort<bool>::filled(true);

inline bool SP_POWER_CONTROL = false;  // the budget is up to date
inline void request_power_budget() { SP_POWER_CONTROL = false; }

void power_slot_control(Slot slot, bool on);

// For the halt, which leaves the bookkeeping alone.
void cut_line_power(Slot slot);

}  // namespace sp
