// The MP lends the shared resources to ports: receivers, tone detectors and caller-ID channels.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

void ini_option_board();

// Allocation and release
CommandHandler mid_1_subid_0, mid_1_subid_1, mid_1_subid_2;

// The modes of the option boards, and the caller-ID type of the VINETIC-xT stations
CommandHandler mid_8_subid_7, mid_9_subid_4;

}  // namespace sp
