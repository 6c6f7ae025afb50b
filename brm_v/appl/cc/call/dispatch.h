// The stages through which a call primitive passes.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

void cc_process(Msg msg);

// Handles the events whose meaning does not depend on the call's state. False for all others.
bool cc_switch(Job& job);

// An event that the call's state does not list is ignored.
void cc_state_driven(Job& job);

}  // namespace brm::call_control
