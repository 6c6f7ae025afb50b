// Between a digit and its number of dial pulses.
#pragma once

#include <cstdint>
#include <optional>

namespace sp {

constexpr uint8_t pulses_of_zero = 10;

constexpr std::optional<uint8_t> SP2DIALDGT(uint8_t pulses) {
  if (pulses == 0 || pulses > pulses_of_zero) return std::nullopt;
  return pulses % pulses_of_zero;
}

constexpr std::optional<uint8_t> MP2DIALDGT(uint8_t digit) {
  if (digit >= pulses_of_zero) return std::nullopt;
  return digit == 0 ? pulses_of_zero : digit;
}

}  // namespace sp
