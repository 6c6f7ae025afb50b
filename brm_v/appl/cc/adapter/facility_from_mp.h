// The MP's supplementary-service requests, as the facility element of a primitive.
#pragma once

#include <optional>

#include "brm_v/appl/init/fields.h"

namespace brm {

// Turns the `length` bytes of facility data of a call message into an element at `place`, and gives the
// element's end. Unsound data gives nothing and leaves the primitive as it was.
std::optional<size_t> store_facility_components(FieldWriter& primitive, size_t place, FieldReader data,
                                                size_t length);

// These build a whole ACU_FACILITY_RQ and give its size, or nothing for a request that is none.
std::optional<size_t> build_acu_facility_components(FieldWriter& primitive, FieldReader frame);  // by kp code
std::optional<size_t> build_acu_3pty_rq(FieldWriter& primitive, FieldReader frame);
std::optional<size_t> send_mcid_rq(FieldWriter& primitive, FieldReader frame);

}  // namespace brm
