// What the rest of sp_app calls of the analog stations.
#pragma once

#include "sp_app/core/country.h"
#include "sp_app/core/mp_command.h"

namespace sp {

// One setting serves two ends, so tracing the codecs also puts the downloaded gains aside.
enum class CodecSetUp : uint8_t { built_in = 0, downloaded = 2, traced = 4 };
inline CodecSetUp SLI2_REG_VALUE = CodecSetUp::built_in;
inline bool station_codecs_traced() { return SLI2_REG_VALUE == CodecSetUp::traced; }

// Start-up, configuration and card restart
void ini_sli2gain_db();
void select_station_tables(const CountryProfile& country);
void init_slc(Slot slot);
void init_slc16(Slot slot);

// Main loop
void slc_srv();

// Puts a station's line into the condition in which it takes caller ID, and back.
void cidSliActive(HwPort port);
void cidSliDeactive(HwPort port);

// Periodic jobs
inline uint8_t sli_init_trigger_timer = 0;  // 100 ms ticks that the card service has yet to wait
inline bool SLC2_RECOVERY_FLAG = true;      // a debugger may stop the codec check with it
void CHECK_DIAL_SLC();
void ring_srv();
void slc_mw_blink_control();
void SLC2_1000MS_TIMER();

// Open loop, ringing, message waiting, caller ID and polarity
CommandHandler mid_C_subid_0, mid_C_subid_1, mid_C_subid_2, mid_C_subid_3, mid_C_subid_4;

// Codec read-back, timings and gains
CommandHandler mid_4_subid_3, mid_8_subid_1, mid_8_subid_6;

}  // namespace sp
