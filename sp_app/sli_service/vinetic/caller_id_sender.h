// Hands a caller-ID message to the chip's sequencer, which sends it by itself.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp::vxt {

// The chip has been told to send the port's caller ID, which a reload would cut short.
bool has_begun_caller_id(HwPort port);

// A debugger may set this to send a fixed message on channel 14 of slot 1.
inline bool vxt_cid_tx_enable = false;

// Every 100 ms.
void step_caller_id_test();

}  // namespace sp::vxt
