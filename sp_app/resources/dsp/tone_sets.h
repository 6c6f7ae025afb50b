// The times by which the DSP recognises call-progress tones, for eight groups of countries.
#pragma once

#include <array>
#include <cstdint>

namespace sp {

// In ms.
struct ToneTimes {
  uint16_t min_on, max_on, min_off, max_off;
};

struct cp_tone_set_rec {
  uint16_t number;
  ToneTimes dial, ringback, busy, unobtainable;
};

constexpr unsigned tone_set_count = 8;
extern std::array<cp_tone_set_rec, tone_set_count> TONE_SET;

// Sends one set to the DSP, or all of them up to the first failure.
constexpr unsigned all_tone_sets = tone_set_count;
bool mDSP_CPtoneSetting(unsigned set);

}  // namespace sp
