// Takes a card from its reset to running lines, one step in each pass of the main loop. The step is kept in
// SCP_INIT_END.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp::vxt {

// The console's switch. Without it, a card whose bring-up has failed stays as it is.
inline bool vxt_init_recovery_enable = true;

void step_bring_up(Slot slot);

// From any thread: the main loop resets the chip and loads it again.
void request_restart(Slot slot);

bool is_loading_firmware(Slot slot);

}  // namespace sp::vxt
