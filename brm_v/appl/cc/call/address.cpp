/*
 * Splits a user's string into number and subaddress, joins them again, and compares numbers and
 * plain texts. Decoding drops other characters from the number but takes the subaddress as it is,
 * so building from a decoded address may give a shorter string than came in.
 */
#include "brm_v/appl/cc/call/address.h"

#include <algorithm>
#include <cstring>

namespace brm::call_control {
namespace {

constexpr uint8_t subaddress_mark = '*';

bool is_dialable(uint8_t character) { return character == '#' || (character >= '0' && character <= '9'); }

}  // namespace

Address cc_decode_address(os::ConstBytes string) {
  string = until_terminator(string);
  Number number;
  size_t at = 0;
  for (; at < string.size() && string[at] != subaddress_mark; ++at) {
    if (is_dialable(string[at])) number.append(string[at]);
  }
  Address address{.subaddress = Subaddress{os::slice(string, at + 1)}};
  // The string *45 has a subaddress and no number, while 1-2*45 gives 12 and 45.
  if (!number.empty()) address.number = number;
  return address;
}

AddressString cc_build_address(const Address& address) {
  AddressString string{address.digits()};
  if (!address.subaddress.empty()) {
    string.append(subaddress_mark);
    string.append(address.subaddress.bytes());
  }
  return string;
}

bool starts_with(os::ConstBytes text, const char* start) {
  const size_t length = std::strlen(start);
  return text.size() >= length && std::equal(start, start + length, text.begin());
}

bool equals(os::ConstBytes text, const char* other) {
  return text.size() == std::strlen(other) && starts_with(text, other);
}

bool strcmp_reverse(os::ConstBytes first, os::ConstBytes second) {
  const size_t length = std::min(first.size(), second.size());
  // Two empty ranges compare equal, so length 0 has to be ruled out first.
  return length != 0 && std::equal(first.end() - length, first.end(), second.end() - length);
}

}  // namespace brm::call_control
