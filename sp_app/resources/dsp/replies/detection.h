// What the DSP's ten receiver channels detect, on its way into the receivers' rings.
#pragma once

#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

// The DSP calls a call-progress tone an event, and a digit a tone.
void mDSP_EventDetProc(DspChannel channel, uint16_t event);
void mDSP_ToneDetProc(DspChannel channel, uint16_t tone);

}  // namespace sp
