// The MP's commands for the line processor as a whole.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

CommandHandler mid_A_subid_1;   // country and trunk options
CommandHandler mid_8_subid_4;   // codec law
CommandHandler mid_8_subid_D;   // query
CommandHandler mid_43_subid_1;  // halt, for good

}  // namespace sp
