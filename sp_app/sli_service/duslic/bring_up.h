// From a chip in its boot code to two lines in standby. The order is DXT_InitChip or DXT_RecoverChip, then
// DXT_Chip_Config, then DXT_Ch_Config for each line.
#pragma once

#include "sp_app/sli_service/duslic/download.h"

namespace sp::dxt {

// A failure ends the bring-up at once; nothing is undone.
Status DXT_InitChip(Chip chip, Pacing pacing);
Status DXT_RecoverChip(Chip chip, Pacing pacing);

// Only `mode` and `clock` have a meaning to the driver; the rest are named by their place in the chip's word.
struct dxt_pcm_if_rec {
  uint8_t mode;
  uint8_t clock;
  bool bit_7;
  bool bit_6;
  bool bit_5_clear;
  uint8_t bits_10_to_8;
  uint8_t bits_2_to_0;
  bool bit_4;
  bool bit_3;
};

// Once for each bring-up.
Status DXT_PCM_IF_Cfg(Chip chip, const dxt_pcm_if_rec& interface);

Status DXT_Chip_Config(Chip chip);
Status DXT_Ch_Config(Line line);

// The whole order without a sleep. True when no step has failed.
bool recovery_dxt_sli_chip(Chip chip);
bool recovery_dxt_sli_slot(Module module);

}  // namespace sp::dxt
