/*
 * Answers system management's requests to call control in the very message that brought them, and
 * drops messages from any other sender.
 */
#include "brm_v/appl/cc/call/call_control.h"
#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/server.h"

namespace brm {

// Agrees to whatever system management asks.
void cc(Msg msg) {
  if (msg->from != Entity::sm) return;
  const uint8_t answer = msg->code == SM_RECONFIG_RQ ? SM_RECONFIG_CO : msg->code | 0x20;
  msg->area()[0] = os::raw(Result::ok);
  reply(std::move(msg), answer);
}

void cc_var_init() {}
void cc_var_release() {}

}  // namespace brm
