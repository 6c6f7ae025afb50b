// The line events of a span in channel-associated signalling, and the reports that they become.
#pragma once

#include "sp_app/relay/mailbox.h"

namespace sp {

// The id of a relayed message that carries such an event, or a line command.
constexpr uint8_t cas_message_id = 'T';

// An event in the receive box of a single-span card.
void take_t1_event(const CardMessage& event);

// An event inside a message of a two-span card.
void ROVAD2_T1E1_SRV(const CardMessage& message);

}  // namespace sp
