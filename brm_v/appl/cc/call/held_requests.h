// The user's call requests that come while the module is congested. They wait, in their order, until the
// congestion has ended, and so does every request behind them.
#pragma once

#include "brm_v/appl/init/message.h"

namespace brm::call_control {

// Keeps the request, and tells whether it did.
bool hold_while_congested(Msg& msg);

// Serves what waits, as long as the module is not congested.
void serve_held_requests();

// What waits for an access that is reset, or for a module that is removed, is dropped.
void drop_held_requests(uint8_t nai);
void release_held_requests();

}  // namespace brm::call_control
