// What the rest of sp_app calls of the switching device and the option board.
#pragma once

#include "sp_app/core/country.h"
#include "sp_app/core/mp_command.h"

namespace sp {

// Start-up: the tables
void ini_tswmap();
void ini_cnftb();
void ini_mfstb();
void ini_tonetb();
void ini_TONEQ();
void ini_mfrtb();

// Start-up: the hardware. RESOURCE_INIT_FAIL has a bit for each part that fails its test.
namespace resource_fault {
constexpr uint8_t time_switch = 0x01;
constexpr uint8_t receivers = 0x02;
}  // namespace resource_fault
inline uint8_t RESOURCE_INIT_FAIL = 0;
void ini_register();
void ini_tsw0();
void ini_cnf0();
void ini_mfs0();
void ini_mfr0();

// Sets SorD_TONE and loads the four hardware receivers again.
void configure_receivers(const CountryProfile& country);

// Repairs of the tables, for db_regen
void smfrtb_gen();
void mfstb_gen();
void tonetb_gen();

// Main loop
void mfrs_srv();
void tswTEST();

// Periodic jobs
void dtmfr_read();
void tone_serv();
void tone_tsw();
void spct_srv();
void loud_srv();
void tone_detect();
void dtmf_send();
void cbell_srv();
void count_repeat_timers();  // of the receivers, every 100 ms

// Talk paths and tones
CommandHandler mid_0_subid_0, mid_0_subid_1, mid_0_subid_2, mid_0_subid_3, mid_0_subid_4, mid_0_subid_5,
    mid_0_subid_6, mid_0_subid_7, mid_39_subid_0, mid_39_subid_1, mid_39_subid_2, mid_39_subid_5,
    mid_39_subid_6, mid_39_subid_7, mid_7_subid_0, mid_7_subid_1, mid_A_subid_0;

// A loop-back and an unpadded 39/0. Other services have their places in the dispatch table.
CommandHandler mid_39_subid_3, mid_39_subid_4;

// Conferences
CommandHandler mid_2_subid_0, mid_2_subid_1, mid_2_subid_2;

// Digit senders and receivers
CommandHandler mid_3_subid_0, mid_3_subid_2, mid_5_subid_3, mid_5_subid_4, mid_5_subid_5, mid_5_subid_6,
    mid_8_subid_2, mid_8_subid_3;

// Relays of the option board
CommandHandler mid_8_subid_A, mid_D_subid_0, mid_D_subid_1;

}  // namespace sp
