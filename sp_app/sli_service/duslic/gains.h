// Gains and levels, and the words by which the chip knows them.
#pragma once

#include <cstdint>
#include <optional>

#include "sp_app/core/country.h"

namespace sp::dxt {

// In 0.1 dB.
struct Gains {
  int32_t receive;
  int32_t transmit;
};

constexpr Gains default_gains{.receive = -30, .transmit = 20};

void select_gain_mapping(LineStandard standard);

// For the MP's gain levels 0 to 9, in the country in force.
std::optional<Gains> gains_of_level(uint8_t level);

std::optional<uint16_t> receive_gain_word(int32_t gain);   // -24.0 to +1.0 dB
std::optional<uint16_t> transmit_gain_word(int32_t gain);  // -4.0 to +24.0 dB
uint16_t cid_level_word(int32_t level);                    // whole dB, clamped to -96 to 0

}  // namespace sp::dxt
