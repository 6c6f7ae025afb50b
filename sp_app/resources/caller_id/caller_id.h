// Caller ID as a whole: its start-up, and the way in for what the DSP has received.
#pragma once

#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {

// Frees every channel, in both directions.
void cidBufInit();

// The same, in a cabinet with a caller-ID card. This one has none.
inline bool CID2_CARD_EXIST = false;
void ini_newCid();

// Notes that the receivers of such a card have been set to caller ID.
void setDspToCID(Slot slot);

// Runs in the channel's thread.
DspChannelHandler mDSP_CndRxMsgProc;

}  // namespace sp
