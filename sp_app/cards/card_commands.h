// The MP's commands for one card. Data byte 0 is the line processor and byte 1 the card: 0 and 1 for the
// card slots, 2 for the board.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

CommandHandler mid_B_subid_0;  // activate
CommandHandler mid_B_subid_2;  // reset and bring up again
CommandHandler mid_B_subid_4;  // reset a media gateway; arrives as 39/3

}  // namespace sp
