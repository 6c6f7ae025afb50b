// Programs every channel of a QSLAC card or a trunk module. Main loop only.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp::trunk {

// Not 0 after a failed bring-up. A whole card has the entry of its slot's first module place.
inline PerModule<uint8_t> TRK16_INIT_FAIL;

void init_new16trk(Slot slot);
void init_new8trk(Slot slot);
void init_trm(Module module);

}  // namespace sp::trunk
