// The tone generator: 32 outputs of two sines each. The first 16 carry signal tones, the others the digits.
#pragma once

#include <array>
#include <cstdint>

namespace sp {

// The digit codes run 0 to 9, *, #, A to D.
constexpr uint8_t digit_code_count = 16;
constexpr uint8_t digit_output(uint8_t code) { return 16 + code; }

// On, off, on, off in 50 ms ticks. A time of 0 lasts 256 ticks.
using Cadence = std::array<uint8_t, 4>;

// By tone source.
extern std::array<Cadence, 16> tonetm;

struct CadencePosition {
  uint8_t phase;
  uint8_t ticks_left;

  bool on() const { return phase % 2 == 0; }

  void next_phase(const Cadence& cadence) {
    phase = (phase + 1) % cadence.size();
    ticks_left = cadence[phase];
  }
};

void configure_generator();

}  // namespace sp
