// What the driver prints, and the console's switches for it.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

inline bool vxt_spi_trace_enable = false;   // every transfer
inline bool vxt_cmd_trace_enable = false;   // the commands marked in vxt_cmd_trace_contents
inline bool vxt_dtmf_trace_enable = false;  // the tone digits of each call, at its end

constexpr unsigned traced_commands = 10;
constexpr unsigned traced_modules = 8;
constexpr unsigned traced_extended_commands = 51;
inline bool vxt_cmd_trace_contents[traced_commands][traced_modules][traced_extended_commands] = {};

// The format takes the slot and the channel.
void print_channel(const char* format, HwPort port);

// Prints in the same way if the result is a failure, and passes the result on.
Result report_failure(Result result, const char* format, HwPort port);

// `sent` begins with the command word. The caller holds the bus.
void trace_transfer(Slot slot, os::ConstBytes sent, os::ConstBytes received);

void restart_digit_trace(HwPort port);
void trace_digit(HwPort port, uint8_t digit);
void print_digit_trace(HwPort port);

}  // namespace sp::vxt
