// What an SLM codec is loaded with, for each line impedance.
#pragma once

#include "sp_app/sli_service/codec/codec.h"

namespace sp {

// The list of the MP's country; empty until that is known.
inline constinit std::span<const slac_cmd_entry> slm_slac_init;

}  // namespace sp
