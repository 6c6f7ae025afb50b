// The filter and gain coefficients of the trunk codecs. A port's attribute byte selects its block.
#pragma once

#include "sp_app/sli_service/codec/codec.h"

namespace sp {

using CoefficientBlock = std::array<slac_cmd_entry, 12>;
using CoefficientSet = std::array<CoefficientBlock, 144>;

// In data/.
extern const CoefficientSet normal_trk_gain;
extern const CoefficientSet complex_trk_gain;

extern CoefficientSet trk_gain;    // the country's set; empty until the MP has named the country
extern CoefficientBlock TRK_PARA;  // the block on its way to a codec

const CoefficientBlock& coefficients_for(uint8_t attribute);

}  // namespace sp
