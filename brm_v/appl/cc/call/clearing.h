// The ways in which a call ends: cleared from either side, restarted, or lost.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

void clear_for_user(Job& job);
void clear_for_network(Job& job);
void release_for_user(Job& job);  // the user's response to that
void confirm_clearing(Job& job);
void take_network_error(Job& job);
void restart_calls(Job& job);

// Steps the call back. One that had only just begun ends by that.
void cc_retrieve_previous_state(Job& job);

}  // namespace brm::call_control
