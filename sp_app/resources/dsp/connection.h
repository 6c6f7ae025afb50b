// Opening, recovering and closing a voice channel. An operation ends, with false, at the first command
// that cannot be sent.
#pragma once

#include "sp_app/core/settings.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

// The channel exists from the start, so this only sets it up. A failure runs mDSP_ControlFail, unless it
// is the echo canceller's.
bool mDSP_CreateConnection(DspChannel channel, CodecLaw law, uint8_t country_index);

bool mDSP_SetParameters(DspChannel channel);

// Destroys the channel and creates it anew. Setting its parameters then fails unless the create reply is
// already in, for no command waits for one.
bool mDSP_ControlFail(DspChannel channel);

bool mDSP_DestroyConnection(DspChannel channel);

}  // namespace sp
