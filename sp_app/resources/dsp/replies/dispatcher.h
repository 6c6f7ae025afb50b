// What comes back from the DSP. Nothing in a message is trusted, and a failure that it reports only
// clears KeepGoing.
#pragma once

#include "sp_app/resources/dsp/link/acom_tables.h"

namespace sp {

// Runs in the client thread, with every handler but that of received caller ID.
void ReadData(const dsp_msg& message);

// Runs in the channel's own thread, for what ReadData has passed on to it.
inline DspChannelHandler* caller_id_handler = nullptr;
void clie_resp_proc(const acom_chan_rec& record, const dsp_msg& message);

}  // namespace sp
