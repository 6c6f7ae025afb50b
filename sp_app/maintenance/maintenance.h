// What the runtime calls of program download, the tests and the console.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

// Every second: counts the time-outs of a download or link test in progress.
void count_download_time_outs();

// Program download and link test
CommandHandler mid_36_subid_0, mid_36_subid_1, mid_36_subid_2, mid_36_subid_3, mid_36_subid_4, mid_36_subid_5,
    mid_36_subid_6;

// Tests
CommandHandler mid_40_subid_0, mid_41_subid_2, mid_41_subid_3, mid_41_subid_6, mid_42_subid_0, mid_42_subid_1,
    mid_42_subid_2, mid_42_subid_4, mid_42_subid_5, mid_42_subid_6, mid_42_subid_7, mid_43_subid_0;

// Console
CommandHandler mid_43_subid_2;

}  // namespace sp
