// The SLC cards, whose line circuits are plain registers.
#pragma once

#include "sp_app/sli_service/station_driver.h"

namespace sp {

// Every 100 ms.
void slc16_mw_blink_control();

}  // namespace sp
