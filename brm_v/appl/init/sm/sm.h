// System management: configures and restarts the entities, and relays what they have to tell each other.
#pragma once

#include <array>

#include "brm_v/appl/init/message.h"

namespace brm {

void sm(Msg msg);
void sm_var_init();

// What the walk after a restart configures again. The adapter sets and clears them.
extern std::array<bool, module_count> brm_card_reset;
extern std::array<bool, access_count> brm_reset_nai;

inline void sm_process_user_msg(Msg /*released*/) {}

}  // namespace brm
