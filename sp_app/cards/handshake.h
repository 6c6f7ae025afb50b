// The line processor's side of being taken into service. It announces itself every second until the MP has
// asked for its status or told it to begin.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

CommandHandler mid_3C_subid_0;  // are you up?
CommandHandler mid_3C_subid_1;  // begin service
CommandHandler mid_3C_subid_2;  // are you alive?
CommandHandler mid_3C_subid_3;  // your number is ...
CommandHandler mid_6_subid_0;   // send your status

}  // namespace sp
