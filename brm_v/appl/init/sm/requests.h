// What system management does for the entities apart from configuring them.
#pragma once

#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/message.h"

namespace brm {

// Answers or relays a request, a report or a piece of news; any other message is released.
void sm_serve_request(Msg msg);

// Tells every entity that has asked for it. `code` is SM_CONGESTION_ON or SM_CONGESTION_OFF.
void sm_resource_congestion(Msg msg, SmCode code);

void sm_report_init();
void sm_forget_non_automatic_tei_entity();

}  // namespace brm
