// Numbers and subaddresses. Toward the user they travel as one string: the number, then '*' and the
// subaddress if there is one.
#pragma once

#include <array>
#include <optional>

#include "brm_v/appl/init/ns_primitive.h"

namespace brm::call_control {

// Characters without a terminator. Those beyond the capacity are dropped.
template <size_t Capacity>
class Text {
 public:
  constexpr Text() = default;
  constexpr explicit Text(os::ConstBytes string) { append(until_terminator(string)); }

  constexpr bool empty() const { return size_ == 0; }
  constexpr size_t size() const { return size_; }
  constexpr os::ConstBytes bytes() const { return {characters_.data(), size_}; }

  constexpr void append(os::ConstBytes more) { size_ += os::put_bytes(characters_, size_, more); }
  constexpr void append(uint8_t character) { append({&character, 1}); }

 private:
  std::array<uint8_t, Capacity> characters_{};
  size_t size_ = 0;
};

constexpr size_t longest_number = 32;
constexpr size_t longest_subaddress = 20;

using Number = Text<longest_number>;
using Subaddress = Text<longest_subaddress>;
using AddressString = Text<longest_number + 1 + longest_subaddress>;

struct Address {
  std::optional<Number> number;  // a restricted number can be there and still be empty
  Subaddress subaddress;

  os::ConstBytes digits() const { return number ? number->bytes() : os::ConstBytes{}; }
};

struct Party : Address {
  uint8_t type = 0;
  uint8_t plan = 0;
  uint8_t presentation = 0;
  uint8_t screening = 0;
};

// Of the number only digits and '#' are kept.
Address cc_decode_address(os::ConstBytes string);
AddressString cc_build_address(const Address& address);

bool starts_with(os::ConstBytes text, const char* start);
bool equals(os::ConstBytes text, const char* other);

// Whether the shorter of two numbers is the end of the longer. An empty one matches nothing.
bool strcmp_reverse(os::ConstBytes first, os::ConstBytes second);

}  // namespace brm::call_control
