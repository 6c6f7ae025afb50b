// Key and control events, which mean something else on each kind of terminal. No key is interpreted here:
// the MP gets its number.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/dli/terminal_types.h"

namespace sp {

enum class LongKey : bool { start, held };

// All three ignore a station that has no line power.
void report_key(HwPort station, TerminalType type, uint8_t key);
void report_control(HwPort station, TerminalType type, uint8_t value);
void LONG_KEY(HwPort station, TerminalType type, uint8_t key, LongKey phase);

// Forgets the part of a voice-mail unit's string that has come so far.
void drop_string(HwPort station);

}  // namespace sp
