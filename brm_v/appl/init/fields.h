// Fields at offsets that outside data decides. Neither class ever leaves its area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/bytes.h"

namespace brm {

// Whatever lies beyond the area reads as 0.
class FieldReader {
 public:
  constexpr FieldReader() = default;
  constexpr explicit FieldReader(os::ConstBytes area) : area_(area) {}

  constexpr size_t size() const { return area_.size(); }
  constexpr uint8_t operator[](size_t at) const { return at < size() ? area_[at] : 0; }
  constexpr uint16_t le16(size_t at) const { return (*this)[at] | (*this)[at + 1] << 8; }
  constexpr uint16_t be16(size_t at) const { return (*this)[at] << 8 | (*this)[at + 1]; }
  constexpr uint32_t le32(size_t at) const { return le16(at) | uint32_t{le16(at + 2)} << 16; }
  constexpr uint32_t be32(size_t at) const { return uint32_t{be16(at)} << 16 | be16(at + 2); }

  // Both end where the area ends.
  constexpr os::ConstBytes bytes(size_t at, size_t count) const { return os::slice(area_, at, count); }
  constexpr FieldReader from(size_t at, size_t count = SIZE_MAX) const {
    return FieldReader{bytes(at, count)};
  }

 private:
  os::ConstBytes area_;
};

// A write beyond the area is left out and remembered, so that a builder checks once, at its end.
class FieldWriter {
 public:
  constexpr explicit FieldWriter(os::Bytes area) : area_(area) {}

  constexpr bool overflowed() const { return overflowed_; }
  constexpr size_t size() const { return area_.size(); }

  constexpr void put(size_t at, uint8_t value) {
    if (at < size()) {
      area_[at] = value;
    } else {
      overflowed_ = true;
    }
  }

  constexpr void put_le16(size_t at, uint16_t value) {
    put(at, os::low_byte(value));
    put(at + 1, os::high_byte(value));
  }

  constexpr void put_be16(size_t at, uint16_t value) {
    put(at, os::high_byte(value));
    put(at + 1, os::low_byte(value));
  }

  constexpr void put_le32(size_t at, uint32_t value) {
    put_le16(at, value & 0xFFFF);
    put_le16(at + 2, value >> 16);
  }

  // These give the offset behind what they wrote.

  constexpr size_t copy(size_t at, FieldReader source, size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i) put(at + i, source[from + i]);
    return at + count;
  }

  constexpr size_t copy(size_t at, os::ConstBytes source) {
    return copy(at, FieldReader{source}, 0, source.size());
  }

  constexpr size_t fill(size_t at, size_t count, uint8_t value) {
    for (size_t i = 0; i < count; ++i) put(at + i, value);
    return at + count;
  }

 private:
  os::Bytes area_;
  bool overflowed_ = false;
};

constexpr size_t align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

}  // namespace brm
