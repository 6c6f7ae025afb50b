// The DSP's caller-ID detector and generator. Each operation gives false when a command could not be sent.
#pragma once

#include "os/bytes.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

bool msp_CID_DETECTION(DspChannel channel, bool on);

}  // namespace sp
