// Tone sources 6 to 13 are cadenced for each listener. Its channel waits in the source's queue, and the 50 ms
// jobs switch it between tone and silence.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

constexpr uint8_t first_queued_source = 6;
constexpr uint8_t endless_repeats = 255;

// The channel keeps what it hears until the next tick starts the first burst. A queue that does not exist
// changes nothing.
void SP_TRAP_CHAIN(Channel channel, uint8_t queue, uint8_t repeats);

// Leaves the channel's registers as they are.
void SP_TRAP_UNCHAIN(Channel channel);

}  // namespace sp
