// How a line is set once nothing of the driver's own holds it any more: as the MP's orders then stand.
#pragma once

#include "sp_app/sli_service/duslic/chip.h"
#include "sp_app/sli_service/linechip/line_mode.h"

namespace sp::dxt {

// Disabled while a loop that the MP opened is open, standby otherwise: the chip feeds a closed loop itself.
LineMode ordered_mode(Line line);

// A hot line cools without feed. What would feed it meanwhile, a ring, the end of a call or of an open loop,
// is left to the end of the rest.
bool is_cooling(Line line);

// Sets the ordered mode, unless the line cools.
Status follow_orders(Line line);

}  // namespace sp::dxt
