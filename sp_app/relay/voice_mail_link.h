// The link to a voice-mail card, whose mailbox is laid out like the BRI card's. This board neither
// identifies nor maps such a card, so the service is not scheduled and does nothing.
#pragma once

#include "sp_app/relay/relay_queue.h"

namespace sp {

// The commands as the MP sent them.
extern os::Ring<RelayRecord, 64> VMC_TABLE;

void VMC_SRV();

}  // namespace sp
