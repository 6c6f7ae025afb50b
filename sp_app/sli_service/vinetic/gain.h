// A line's gains: the MP's ten levels, and the chip's linear values.
#pragma once

#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

// In 1/nDiv dB. TxGain goes up to 0 dB; RxGain counts attenuation, and goes down to -4 dB.
struct Gain {
  int16_t TxGain;
  int16_t RxGain;
  uint16_t nDiv;
};

using GainTable = std::array<Gain, 10>;

constexpr GainTable gain_levels(const std::array<int16_t, 10>& transmit, int16_t receive) {
  constexpr uint16_t tenths = 10;
  GainTable table{};
  for (size_t level = 0; level < table.size(); ++level) table[level] = {transmit[level], receive, tenths};
  return table;
}

inline constexpr GainTable VXT_GAIN_MAPPING_TABLE_KOR_USA =
    gain_levels({-97, -87, -77, -67, -57, -47, -37, -27, -17, -7}, 2);
inline constexpr GainTable VXT_GAIN_MAPPING_TABLE_UK_EUROPE =
    gain_levels({-118, -108, -98, -78, -68, -58, -48, -38, -28, -18}, -5);
inline constexpr GainTable VXT_GAIN_MAPPING_TABLE_AUSTRALIA =
    gain_levels({-94, -84, -74, -64, -54, -44, -34, -24, -14, -4}, 21);

inline constinit const GainTable* VXT_GAIN_MAPPING_TABLE = &VXT_GAIN_MAPPING_TABLE_KOR_USA;

enum class Direction : uint8_t { transmit, receive };

uint16_t VXT_ALM_DbGain2FwGain(int16_t gain, uint16_t nDiv, Direction direction);

// nDiv is 0, 1 or a multiple of 10. A failure leaves the line and its record as they were.
Result VXT_ALM_TxRxGain_Set(HwPort port, Gain gain);

// For an idle line, whose level the MP may have changed.
void follow_gain_level(HwPort port);

}  // namespace sp::vxt
