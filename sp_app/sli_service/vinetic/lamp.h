// Message waiting: a lamp that the chip blinks by itself, or a reversal of the line that we time.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"
#include "sp_app/sli_service/vinetic/host.h"

namespace sp::vxt {

// Lights the lamp of a line in standby, or puts out one that is on.
Result VXT_ALM_WML_Activation_Set(HwPort port, bool on);

// A line that is about to change shows no lamp. The cache stops showing one, and the configuration that the
// lamp took is given back; the line command that follows goes to the chip without the lamp.
Result forget_lamp(const ChipLock& chip, HwPort port);

// Light the lamp if a message waits, in the countries that have lamps.
void restore_lamp(HwPort port);
void restore_lamp_when_idle(HwPort port);

// Every 100 ms in the other countries.
void VXT_PRS_MWI_CONTROL();

}  // namespace sp::vxt
