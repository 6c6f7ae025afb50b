// What the rest of sp_app calls of the analog trunks.
#pragma once

#include "sp_app/core/country.h"
#include "sp_app/core/mp_command.h"

namespace sp {

// Prints every codec access and ring change. It also makes the bring-up count read-backs that it
// otherwise forgives.
inline bool TRK_REG_VALUE = false;

// Start-up, configuration and card restart
void trunk_default(Slot slot);
void select_trunk_tables(const CountryProfile& country);  // trk_gain, the metering minima and DID_ID_table
void init_trk_8(Slot slot);

// Main loop
void port_srv();
void pulse_recover();

// The rate of the register cards' diallers.
constexpr uint8_t ten_pulses_a_second = 16;
constexpr uint8_t twenty_pulses_a_second = 32;
inline uint8_t pulse_1020 = ten_pulses_a_second;

// Jobs of the 10 ms thread
void trk_ring_state_read();
void CHECK_MPD_PLS();
void CHECK_DIAL_TRK();
void CHECK_DID_HOF();
void Dial_Pulse();

// Jobs of the 50 ms thread
void wink_txrx();
void pulse_send();
void CHECK_PRS_SIGNAL();
void TRK_1000MS_TIMER();

// Line actions. The loop test, 05/2, is also what the diagnostics ask for with 41/2.
CommandHandler mid_3_subid_1, mid_5_subid_2, mid_E_subid_0, mid_E_subid_1, mid_E_subid_2, mid_E_subid_3,
    mid_E_subid_4, mid_E_subid_5, mid_E_subid_8, mid_2A_subid_2, mid_2A_subid_3;

// Settings
CommandHandler mid_8_subid_0, mid_8_subid_8, mid_8_subid_9, mid_9_subid_0, mid_9_subid_2, mid_9_subid_3;

}  // namespace sp
