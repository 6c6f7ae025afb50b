// The call procedures of Q.931, with hold and retrieve: what each event does in each state.
#pragma once

#include "isdn_kit/q931/call.h"

namespace brm::q931 {

void on_message(Call& call, const Message& message);
void on_request(Call& call, const NsReader& request);
void on_timeout(Call& call);
void on_link_reset(Call& call);
void on_link_lost(Call& call);

}  // namespace brm::q931
