// Wire formats are read and written a byte at a time, so neither byte order nor alignment can bite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace os {

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;

constexpr uint8_t low_byte(uint32_t value) { return value & 0xFF; }
constexpr uint8_t high_byte(uint32_t value) { return value >> 8 & 0xFF; }
constexpr uint8_t low_nibble(uint32_t value) { return value & 0x0F; }
constexpr uint8_t high_nibble(uint32_t value) { return value >> 4 & 0x0F; }

constexpr uint16_t get_le16(ConstBytes bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }
constexpr uint16_t get_be16(ConstBytes bytes, size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

constexpr uint32_t get_le32(ConstBytes bytes, size_t at) {
  return get_le16(bytes, at) | uint32_t{get_le16(bytes, at + 2)} << 16;
}

constexpr uint32_t get_be32(ConstBytes bytes, size_t at) {
  return uint32_t{get_be16(bytes, at)} << 16 | get_be16(bytes, at + 2);
}

constexpr void put_le16(Bytes bytes, size_t at, uint16_t value) {
  bytes[at] = low_byte(value);
  bytes[at + 1] = high_byte(value);
}

constexpr void put_be16(Bytes bytes, size_t at, uint16_t value) {
  bytes[at] = high_byte(value);
  bytes[at + 1] = low_byte(value);
}

constexpr void put_le32(Bytes bytes, size_t at, uint32_t value) {
  put_le16(bytes, at, value & 0xFFFF);
  put_le16(bytes, at + 2, value >> 16);
}

constexpr void put_be32(Bytes bytes, size_t at, uint32_t value) {
  put_be16(bytes, at, value >> 16);
  put_be16(bytes, at + 2, value & 0xFFFF);
}

// The part of `bytes` that starts at `at` and has at most `count` bytes; empty beyond the end.
template <class Byte>
constexpr std::span<Byte> slice(std::span<Byte> bytes, size_t at, size_t count = SIZE_MAX) {
  if (at >= bytes.size()) return {};
  const size_t left = bytes.size() - at;
  return bytes.subspan(at, count < left ? count : left);
}

// Copies as much of `source` as fits at `at`, and gives the number of bytes copied.
constexpr size_t put_bytes(Bytes bytes, size_t at, ConstBytes source) {
  const Bytes target = slice(bytes, at, source.size());
  for (size_t i = 0; i < target.size(); ++i) target[i] = source[i];
  return target.size();
}

// A byte of independent bits, addressed by named masks.
struct Bits {
  uint8_t value = 0;

  constexpr bool has(uint8_t mask) const { return (value & mask) != 0; }
  constexpr bool has_all(uint8_t mask) const { return (value & mask) == mask; }
  constexpr void set(uint8_t mask) { value |= mask; }
  constexpr void clear(uint8_t mask) { value &= ~mask; }
  constexpr void keep_only(uint8_t mask) { value &= mask; }
  constexpr void assign(uint8_t mask, bool on) { on ? set(mask) : clear(mask); }

  // Consumes an event: tells whether it was set, and clears it.
  constexpr bool take(uint8_t mask) {
    const bool was_set = has(mask);
    if (was_set) clear(mask);
    return was_set;
  }

  constexpr bool operator==(const Bits&) const = default;
};

// The number behind an enumerator, as it goes on a wire or into a trace line.
template <class Enum>
constexpr auto raw(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

}  // namespace os
