// Loading a chip: its firmware, the patch for its signal processor, and the line coefficients.
#pragma once

#include "sp_app/sli_service/duslic/chip.h"
#include "sp_app/sli_service/linechip/bbd.h"

namespace sp::dxt {

// A paced transfer sleeps now and then, so that work of lower priority goes on.
enum class Pacing : uint8_t { none, paced };

void pause_if_paced(Pacing pacing);

// Written to Register::boot.
enum class BootStep : uint16_t { done = 0, load_firmware = 3, load_patch = 6, patch_loaded = 7 };
void DXT_SetBootConfig(Chip chip, BootStep step);

Status DXT_DwldFirmware(Chip chip, os::ConstBytes image, Pacing pacing);
Status DXT_DwldAsDspRAM(Chip chip, os::ConstBytes image, Pacing pacing);

// To both channels, block by block. Without a set nothing is sent.
Status DXT_BBD_Download(Chip chip, bbd_desc set);

}  // namespace sp::dxt
