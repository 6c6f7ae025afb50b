// What the T1 driver, another kernel module, publishes for brimod to report. Read without a lock.
#pragma once

#include <cstdint>

extern volatile uint8_t nai_info;  // the access on whose port the states are reported
extern volatile uint8_t slot1_act_state;
extern volatile uint8_t slot2_act_state;
