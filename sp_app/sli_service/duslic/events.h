// What the event service offers besides DXT_interrupt_routine().
#pragma once

#include <cstdint>

#include "sp_app/sli_service/duslic/chip.h"

namespace sp::dxt {

// A chip that has been reset knows nothing of its lines, and reports each loop that is closed once it feeds
// it again. So what the lines reported before the reset is void, even where it came after their ports were
// set up anew.
void forget_line_events(Module module);

// For a host that numbers 0 as 11, # as 12 and the letters from 28. The MP takes the chip's own codes.
constexpr uint8_t irq_DXT_DTMF_encode_fw2host(uint8_t code) {
  if (code == 0) return 11;
  if (code <= 10) return code;
  if (code == 11) return 12;
  return code <= 15 ? code + 16 : 0;
}

}  // namespace sp::dxt
