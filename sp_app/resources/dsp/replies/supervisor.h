// The messages of the DSP's supervisor.
#pragma once

#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {

// The status of its first ready message.
inline uint16_t DspSelfTest = 0xFFFF;

void read_supervisor_message(const dsp_msg& message);

}  // namespace sp
