// What the rest of sp_app calls of the voice DSP.
#pragma once

#include "sp_app/core/mp_command.h"
#include "sp_app/core/settings.h"
#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {

// Starts the client of the DSP API server, and API_CLOSE stops it. Caller ID that a channel receives goes
// to the handler, in that channel's thread.
bool start_dsp_client(DspChannelHandler& received_caller_id);
void API_CLOSE();

// Loads the tone sets and opens the sixteen channels, which takes 6.4 s.
void ini_msp_api(CodecLaw law);
inline bool MSP_INIT_END = false;

// Echo canceller and call-progress tone sets
CommandHandler mid_8_subid_B, mid_8_subid_C;

}  // namespace sp
