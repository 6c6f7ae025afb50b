// What the ISDN kit in brimod exports to sp_app, which is why brimod is loaded first.
#pragma once

#include <cstdint>

// The interrupt entry of S/T interface chip 0 to 11, with its status and the registers that the status
// calls for. Runs in interrupt context.
void isac_sx_it(uint8_t chip, uint8_t status, uint8_t register_20, uint8_t register_2e, uint8_t register_61);
