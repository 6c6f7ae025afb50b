// The entry points of call control, which serves Entity::cc and Entity::acu.
#pragma once

#include "brm_v/appl/init/message.h"

namespace brm {

void cc(Msg msg);
void cc_var_init();
void cc_var_release();

}  // namespace brm
