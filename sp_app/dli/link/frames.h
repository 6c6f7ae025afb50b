// The link protocol as it travels on the line. A frame is a control byte, which has bit 7 clear, and up to
// seven payload bytes, which have it set; so the receiver finds its way again at the next control byte.
//
//     0 0 a 0 c c 1 0    set-up; a: its acknowledge, c: the terminal is capable
//     0 r r j 0 0 0 1    RR, or with j REJ; r: the next frame expected
//     0 s s n n n l l    to the terminal: frame s with n bytes; l: a long frame
//     0 d - e e e 0 0    from the terminal: an event of class e from device d, with one byte
//     0 - - n n n 1 1    from the terminal: a long frame of n bytes
#pragma once

#include <cstdint>

namespace sp::frame {

enum class Kind : uint8_t { none, set_up, set_up_acknowledge, ready, reject, event, long_frame };

constexpr uint8_t payload_mark = 0x80;
constexpr uint8_t second_device = 0x40;  // in an event's control byte, and in a command byte
constexpr uint8_t long_frame = 0x03;
constexpr unsigned sequence_numbers = 4;
constexpr unsigned longest_payload = 7;

constexpr uint8_t set_up = 0x02;
constexpr uint8_t set_up_acknowledge = 0x22;

constexpr Kind kind_of(uint8_t control) {
  if ((control & 0xD3) == 0x02) return control & 0x20 ? Kind::set_up_acknowledge : Kind::set_up;
  if ((control & 0x8F) == 0x01) return control & 0x10 ? Kind::reject : Kind::ready;
  if ((control & 0x83) == 0x00) return Kind::event;
  return (control & 0x83) == long_frame ? Kind::long_frame : Kind::none;
}

constexpr bool is_payload(uint8_t byte) { return byte & payload_mark; }
constexpr uint8_t value_of(uint8_t payload) { return payload & ~payload_mark; }
constexpr bool is_capable(uint8_t control) { return (control & 0x0C) == 0x0C; }
constexpr uint8_t number_in(uint8_t control) { return control >> 5 & 3; }
constexpr uint8_t count_in(uint8_t control) { return control >> 2 & 7; }
constexpr uint8_t class_in(uint8_t control) { return control >> 2 & 7; }

constexpr uint8_t poll(uint8_t number) { return number << 5 | 0x01; }
constexpr uint8_t information(uint8_t number, uint8_t count) { return number << 5 | count << 2; }

constexpr uint8_t after(uint8_t number) { return (number + 1) % sequence_numbers; }
constexpr uint8_t distance(uint8_t from, uint8_t to) {
  return (to + sequence_numbers - from) % sequence_numbers;
}

}  // namespace sp::frame
