// Hands a caller-ID message to the chip's sequencer, which sends it by itself.
#pragma once

namespace sp::vxt {

// A debugger may set this to send a fixed message on channel 14 of slot 1.
inline bool vxt_cid_tx_enable = false;

// Every 100 ms.
void step_caller_id_test();

}  // namespace sp::vxt
