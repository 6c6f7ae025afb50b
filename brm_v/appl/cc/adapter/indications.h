// From call control to the MP.
#pragma once

#include "brm_v/appl/init/message.h"

namespace brm {

// Sends an ACU primitive to the MP's call task. One that has no kp message, or that would not fit one, is
// dropped.
void format_stack_kp(const stack_msg& primitive);

}  // namespace brm
