// Lines that have failed or asked for it are repaired one at a time, in rotation, by the main loop: a line
// whose last programming failed is programmed again, any other is only activated.
#pragma once

#include "sp_app/dli/numbering.h"

namespace sp {

inline PerLink<bool> QdaslResetPort;  // the console holds the line's chip; until the line is programmed

// Whether the scheduler or the console is at work on the line.
bool is_under_repair(Link link);

void request_repair(Link link);
void end_repair(Link link);

}  // namespace sp
