// The main loop watches every line: one that does not come up is switched off and on again about every
// four seconds, and one that falls silent has its UART reset.
#pragma once

#include "sp_app/dli/numbering.h"

namespace sp {

// Takes the line for down, and begins the wait for it afresh.
void restart_line_supervision(Link link);

// Has the line switched off and on at the next visit.
void cycle_line(Link link);

}  // namespace sp
