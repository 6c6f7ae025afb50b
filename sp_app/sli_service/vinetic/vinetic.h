// What the rest of sp_app calls of the VINETIC-xT driver.
#pragma once

#include "sp_app/core/country.h"
#include "sp_app/core/numbers.h"

namespace sp {

// Start-up and configuration
void init_vinetic_driver();
void select_vinetic_tables(const CountryProfile& country);

// The signalling type of the caller-ID senders, 0 or 1, as the MP has set it.
inline uint8_t vxt_cidtx_type = 0;

// Periodic jobs
void vxt_10ms_timer();
void vxt_100ms_timer();
void VXT_1000MS_TIMER();

// Every 50 ms: steps the caller ID of each ringing station.
void vinetic_cid_pump();

}  // namespace sp
