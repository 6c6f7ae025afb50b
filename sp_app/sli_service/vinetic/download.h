// What is loaded into the chip at every start: its firmware, then the country's coefficients.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"
#include "sp_app/sli_service/vinetic/data/chip_data.h"

namespace sp::vxt {

// Runs to its end within the call. After a failure only a reset recovers the chip.
Result VXT_DwldFirmware(Slot slot);
Result VXT_FW_Version_Read(Slot slot);

// The image needs neither preparation nor conversion to 16-bit words, so nothing calls these two.
inline Result VXT_DevFWData_Init(Slot /*slot*/) { return Result::ok; }
void cpb2w(std::span<uint16_t> words, os::ConstBytes bytes);

inline constinit const os::ConstBytes* VXT_BBD_DATA = &VXT_BBD_DATA_KOR_USA;

// Learns which SLICs are fitted, and loads the set into their channels. A damaged set gives bad_parameter.
Result VXT_BBD_Download(Slot slot);

}  // namespace sp::vxt
