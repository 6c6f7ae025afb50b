// Parking a call in the network and taking it up again, perhaps on another terminal.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

void request_suspension(Job& job);
void confirm_suspension(Job& job);
void request_resumption(Job& job);
void confirm_resumption(Job& job);

// Only tells the user.
void refuse_resumption(Job& job, Cause cause);

}  // namespace brm::call_control
