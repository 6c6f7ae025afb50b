// What the rest of sp_app calls of the DuSLIC-xT driver.
#pragma once

#include "sp_app/core/country.h"
#include "sp_app/core/numbers.h"

namespace sp {

// Start-up and configuration
void init_duslic_driver();
void select_duslic_tables(const CountryProfile& country);

// The thread that brings modules up. It ends when it is cancelled.
void DXT_INITIAL_AGENT(void* argument);

// From the receive interrupt, for chip 0 or 1 of a module.
inline bool INTL_processing = false;
void DXT_interrupt_routine(Module module, unsigned chip);

// Periodic jobs
void DXT_10MS_TIMER();
void DXT_MWI_TRIGGER();
void DXT_100MS_TIMER();
void DXT_1000MS_TIMER();

// Every 50 ms: steps the caller ID of each ringing station. A chip error ends the pass at once and gives
// false; the send pump then leaves the VINETIC-xT stations for its next pass too.
bool duslic_cid_pump();

}  // namespace sp
