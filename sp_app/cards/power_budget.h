// The supply feeds only so many lines. Activated cards enter the budget half a second apart, so that their
// inrush currents do not add up, and a card whose phones draw too much is switched off.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

inline uint8_t POWER_ON_CNT = 0;  // 100 ms ticks since a slot last entered the budget; wraps

// The function test has taken over the power switches, and the budget rests until the next start.
inline bool MP_POWER_CONTROL = false;
inline PerSlot<bool> MP_POWER_SLOT;

void mp_slot_power_initial();

void apply_for_power(Slot slot);
void forgive_overload(Slot slot);
void withdraw_from_budget(Slot slot);

// From the main loop, every third pass.
void supervise_line_power();

void LP_PWR_sts_msg(uint8_t lp);

}  // namespace sp
