// The echo canceller that the MP has chosen. A channel takes it when it is next set up.
#pragma once

#include <array>
#include <cstdint>

namespace sp {

struct EchoType {
  uint8_t single_canceller;  // 1 is on
  uint8_t spare;
  uint8_t tuning;  // 1 to 3 select the dual-filter canceller
};
inline EchoType echo_type{};

using EchoTuning = std::array<int32_t, 25>;
inline EchoTuning DEC_Tunning_Parameter{};

bool wants_dual_canceller();

}  // namespace sp
