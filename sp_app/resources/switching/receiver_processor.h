// The small signal processor that runs the four hardware receivers.
#pragma once

#include "sp_app/core/mp_command.h"
#include "sp_app/resources/switching/receivers.h"

namespace sp {

// The code that a hardware receiver shows, if it is of that kind. Reading takes a digit away.
std::optional<uint8_t> read_result(Receiver n, ReceiverMode kind);
void discard_result(Receiver n);

// Also discards what the receiver had heard. The next load puts all four back to digits.
void set_hardware_mode(Receiver n, ReceiverMode mode);

// Whether a command that sets the receivers' parameters is complete and meant for this line processor.
bool is_receiver_setting(const mid_msg_rec& msg);

// Maintenance aids for a debugger.
void dtmfr_test(uint8_t input, uint8_t expected);
void ini_mfr_dsp111();
void ini_mfr_each_chk();

}  // namespace sp
