// A channel's line: its feed, and the hook discriminator, which is on whenever the line is not disabled.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/linechip/line_mode.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

constexpr const char* line_mode_failure = "\r\n[VXT] SLOT:%d CH:%d Line Mode Setting Fail.";

// Bring-up. The first two only prepare the slot record.
void VXT_ALM_ChInit(Slot slot);
void VXT_SDD_ChInit(Slot slot);
Result VXT_ALM_LineInit(Slot slot);

// Succeeds without a word to the chip while the supervision holds the line. A disabled line must go to
// standby before it can be active or ring.
Result VXT_LL_ALM_Line_Mode_Set(HwPort port, LineMode mode);

// Sets a line as its call and the MP's orders want it, once nothing of ours holds it any more: after a rest,
// a ground key, a reload. A loop that the MP opened stays open, a call gets back its feed and the reversal
// that the MP gave it, and an idle line is in standby with its lamp lit again once the state machine finds it
// idle.
Result follow_orders(HwPort port);

// Sends a line again whose last change the chip refused, unless the supervision holds it, and goes on setting
// it by its orders where the chip refused that.
Result resend_line(HwPort port);

// Types 0 to 2 are stations, and 3 is a trunk. These cards have stations only, so nothing calls it.
Result VXT_LL_ALM_Line_Type_Set(HwPort port, int type);

// For an idle line, whose hook timers the MP may have changed.
void follow_hook_times(HwPort port);

}  // namespace sp::vxt
