// The two indicators of each module place of a universal card.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

// One bit for each Module: a line of that digital module is up.
inline uint16_t dlm_status = 0;

// Shows the module's type.
void uni_led_on(Module module);
void uni_led_off(Module module);

// Blinks the indicators of modules in use, at a quarter of the rate at which it is called.
void uni_led_drive();

}  // namespace sp
