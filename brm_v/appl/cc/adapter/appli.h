// The application adapter, Entity::appli: stands between the MP and call control, and leads each module
// through the restart handshake with the MP.
#pragma once

#include "brm_v/appl/init/message.h"

namespace brm {

void appli(Msg msg);
void appli_var_init();
void appli_var_release();

}  // namespace brm
