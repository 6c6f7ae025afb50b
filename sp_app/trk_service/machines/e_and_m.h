// The states of an E&M tie line, which the first DID variant runs too.
#pragma once

#include "sp_app/trk_service/machines/machines.h"

namespace sp::trunk::tie {

enum State : uint8_t {
  idle = idle_state,
  wink_delay = 2,
  sending_wink = 3,
  collecting = 4,
  answering = 5,
  seizing = seizure_state,
  dial_delay = 7,
  awaiting_wink = 8,
  awaiting_answer = 9,
  talk = 10,
  awaiting_idle = 11,
  awaiting_release = 12,
  release_guard = 13,
  awaiting_e_lead = 14,
};

StateTable::Handler enm_state_2, enm_state_3, enm_state_4, enm_state_5, enm_state_6, enm_state_7, enm_state_8,
    enm_state_9, enm_state_A, enm_state_B, enm_state_C, enm_state_D;

void wait_rls_msg_ENM(port_rec& port);

}  // namespace sp::trunk::tie
