// The user's requests that concern an access and none of its calls.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

// Names the user who takes the access's incoming calls.
void register_user(Job& job);

// Parameters take effect only before the configuration, through the adapter; later ones are just confirmed.
void confirm_parameters(Job& job);

void test_loop(Job& job);
void refuse_management_request(Job& job);

}  // namespace brm::call_control
