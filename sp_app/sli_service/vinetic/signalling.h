// A channel's PCM path, DTMF receiver and caller-ID sender.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

// Bring-up. The first two only prepare the slot record.
void VXT_SIG_InitCh(Slot slot);
void VXT_PCM_InitCh(Slot slot);
Result VXT_PCM_Cfg(Slot slot);  // goes on after a failure, and gives the last result
Result VXT_SIG_Init(Slot slot);

Result VXT_SIG_DTMFR_CTRL(HwPort port, bool on);

// Sends the caller-ID settings of one channel.
Result send_sender_control(HwPort port);
Result send_sequencer_config(HwPort port);

// For an idle line, whose caller-ID type the MP may have changed.
void follow_caller_id_type(HwPort port);

}  // namespace sp::vxt
