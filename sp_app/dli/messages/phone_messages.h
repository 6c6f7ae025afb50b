// What the rest of sp_app calls to show the MP's texts, lamps and settings on the digital phones.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

void ini_disLCD_test();

void led_srv();                // every 50 ms
void advance_display_ticks();  // every 100 ms

// Control, clock and LEDs
CommandHandler mid_F_subid_0, mid_F_subid_1, mid_F_subid_2, mid_10_subid_0, mid_11_subid_0, mid_12_subid_0,
    mid_14_subid_0, mid_16_subid_0, mid_17_subid_0, mid_18_subid_0, mid_1A_subid_0, mid_22_subid_0;

// Displays and raw commands
CommandHandler mid_13_subid_0, mid_25_subid_1, mid_25_subid_2, mid_28_subid_0, mid_45_subid_0;

// Scrolling texts
CommandHandler mid_3E_subid_0, mid_3E_subid_1, mid_3E_subid_2, mid_3E_subid_3, mid_3E_subid_4;

// Set-up downloads
CommandHandler mid_15_subid_0, mid_19_subid_0, mid_19_subid_1, mid_19_subid_2, mid_1B_subid_0, mid_27_subid_0;

// Data modules
CommandHandler mid_30_subid_0, mid_30_subid_1, mid_30_subid_2, mid_30_subid_3, mid_31_subid_0, mid_31_subid_1,
    mid_32_subid_0, mid_33_subid_0, mid_33_subid_1, mid_33_subid_2, mid_34_subid_0, mid_35_subid_0,
    mid_35_subid_1;

// Voice-mail units
CommandHandler mid_1E_subid_0, mid_1F_subid_0, mid_2E_subid_0;

}  // namespace sp
