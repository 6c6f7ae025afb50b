// The configuration of the accesses from the records that system management sends.
#pragma once

#include "brm_v/appl/cc/call/variant.h"
#include "brm_v/appl/init/fields.h"

namespace brm::call_control {

// Creates the accesses of a record, which happens once in the life of the module.
ConfigResult cc_build_object(FieldReader record);

// Configures them, and so ends their calls. A refusal leaves an access as far as it had come.
ConfigResult cc_config(FieldReader record);

// The access keeps its records and can be configured again.
Result cc_reset_config(uint8_t nai);

}  // namespace brm::call_control
