// The entry points of the protocol layers, which the task server calls.
#pragma once

#include "brm_v/appl/init/message.h"

namespace brm {

void ns(Msg msg);
void mns(Msg msg);
void dl(Msg msg);
void mdl(Msg msg);
void mph_d_sx(Msg msg);

void ns_var_init();
void mns_var_init();
void dl_var_init();
void mdl_var_init();
void mph_d_sx_var_init();

}  // namespace brm
