// Giving the lines their time slots, and seeing that they keep them.
#pragma once

#include "sp_app/dli/line_units.h"

namespace sp {

// Of a card at its place 0. The last line decides; any other that failed is retried by the scheduler.
inline PerModule<bool> DLI_INIT_FAIL;

// With the bring-up that goes with its card.
void bring_up(const LineUnit& unit);

// Programs one line again while the others go on.
void init_dli16_port(Link link);

}  // namespace sp
