#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/server.h"
#include "isdn_kit/entities.h"
#include "platform/isdn_kit.h"

namespace brm {
namespace {

// Agrees to whatever system management asks.
void agree(Msg msg) {
  if (msg->from != Entity::sm || msg->code == SM_CONGESTION_ON || msg->code == SM_CONGESTION_OFF) return;
  const uint8_t answer = msg->code == SM_RECONFIG_RQ ? SM_RECONFIG_CO : msg->code | 0x20;
  msg->area()[0] = os::raw(Result::ok);
  reply(std::move(msg), answer);
}

}  // namespace

void ns(Msg) {}
void mns(Msg msg) { agree(std::move(msg)); }
void dl(Msg) {}
void mdl(Msg msg) { agree(std::move(msg)); }
void mph_d_sx(Msg msg) { agree(std::move(msg)); }

void ns_var_init() {}
void mns_var_init() {}
void dl_var_init() {}
void mdl_var_init() {}
void mph_d_sx_var_init() {}

}  // namespace brm

void isac_sx_it(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
