// What the maintenance console calls of the driver. Gains, line modes, the speech path and the DTMF receiver
// are in channel.h, the trace switches in chip.h, and the chips' counters in supervision.h.
#pragma once

#include "sp_app/sli_service/duslic/channel.h"
#include "sp_app/sli_service/duslic/supervision.h"

namespace sp::dxt {

// Both print what they read. The chip works on meanwhile, so a dump is no snapshot.
void DXT_READ_CH_STATUS(Line line);
void DXT_READ_BBD_DATA(Line line);

Status DXT_TONE_GEN_TEST(Line line);
Status DXT_TONE_GEN_DISABLE(Line line);

// The chip then reports a restart, and its module is recovered.
void reset_by_software(Chip chip);

}  // namespace sp::dxt
