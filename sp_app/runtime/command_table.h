// Which handler serves which MP command.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

constexpr uint8_t highest_command_id = 0x4C;

// Some commands have one handler whatever their sub-id; they are looked up with 0.
uint8_t routing_sub(const mid_msg_rec& msg);

// Null when there is none. Only the low four bits of the sub-id count.
CommandHandler* find_handler(uint8_t id, uint8_t sub);

}  // namespace sp
