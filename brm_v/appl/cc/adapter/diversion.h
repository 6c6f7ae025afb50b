// The arguments of the diversion operations, which have the same shape in a component and in a kp frame.
#pragma once

#include <optional>

#include "brm_v/appl/cc/adapter/components.h"

namespace brm {

// Writes the argument of a component into a frame at `at`. Gives the end that the frame is to have.
size_t build_acu_diversion_in(FacilityComponent component, FieldWriter& frame, size_t at);

// Writes the argument of the MP's request behind the head of the component record at `record`. Gives its
// size, and nothing if it reaches past the frame.
std::optional<size_t> store_diversion_argument(FieldReader frame, acu::ComponentType type, uint8_t operation,
                                               FieldWriter& primitive, size_t record);

}  // namespace brm
