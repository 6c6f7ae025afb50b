// From the MP to call control.
#pragma once

#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/message.h"

namespace brm {

// The ACU primitive for a whole kp message to access `nai`, addressed to call control. Empty if the
// message means nothing, if its primitive would not fit a buffer, or if the pools are exhausted.
Msg build_acu_request(FieldReader frame, uint8_t nai);

// A facility response has the layout of the request. No kp code stands for one.
std::optional<size_t> build_acu_facility_rs(FieldWriter& primitive, FieldReader frame);

}  // namespace brm
