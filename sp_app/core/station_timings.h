// The timings of single-line telephones, from 08/1. The digital links pass them on to analog adapters.
#pragma once

#include <array>
#include <cstdint>

namespace sp {

// In 10 ms samples.
inline uint8_t HOFTM = 4;    // a closure this long is off-hook
inline uint8_t DIGTM = 12;   // a longer make ends a digit
inline uint8_t HKSTM = 35;   // a longer break is a flash or on-hook
inline uint8_t HKFTM = 80;   // a flash is shorter
inline uint8_t HONTM = 100;  // a longer break is on-hook

inline uint8_t HOFTM_AIM = 4;  // for the adapters

// Ring, pause, ring, pause, in 100 ms ticks.
using RingCadence = std::array<uint8_t, 4>;

constexpr std::array<RingCadence, 8> default_ringtm{{
    {4, 2, 4, 30},
    {10, 30, 10, 30},
    {4, 1, 4, 20},
    {2, 2, 2, 20},
    {2, 2, 2, 40},
    {4, 3, 4, 10},
    {10, 5, 10, 5},
    {10, 10, 10, 10},
}};

inline constinit auto ringtm = default_ringtm;
inline constinit auto AIM_ringtm = default_ringtm;

}  // namespace sp
