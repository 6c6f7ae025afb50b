// A module's way into service, and back into it after a chip has failed.
#pragma once

#include "sp_app/sli_service/duslic/chip.h"
#include "sp_app/sli_service/station_driver.h"

namespace sp::dxt {

// For the console.
inline constinit Table<Chip, uint32_t> DXT_SLEEP_INFO{};          // restarts by itself
inline constinit Table<Chip, uint32_t> DXT_CHIP_FAULT_COUNTER{};  // times that it stopped answering

// From the main loop, for a module that is not running: the next step of its bring-up or recovery.
void advance_module(const StationGroup& group);

// From the event service.
void request_recovery(Chip chip);

}  // namespace sp::dxt
