// What a terminal says that it is.
#pragma once

#include "sp_app/core/card_types.h"

namespace sp {

// A terminal may announce any code; only those with a rule of their own have a name.
enum class TerminalType : uint8_t {
  large_display = 2,
  second_phone = 4,  // as device 1 of a line it is not supervised
  voice_mail_terminal = 10,
  console_64 = 27,
  none = 255,
};

enum class TerminalKind : uint8_t {
  unknown,
  key_phone,
  large_display_phone,
  console,
  data_module,
  door_phone,
  single_line_adapter,
  voice_mail_terminal,
  voice_mail_unit,
};

// The key phones that make themselves known by announce events, and report keys that are held down.
constexpr bool is_announcing_phone(TerminalType type) {
  return is_one_of(type, '0', '1', '2', '4', '5', '6', 'P', 'Q', 'R', 'S', 'T', 'U', 'V');
}

constexpr TerminalKind kind_of(TerminalType type) {
  using enum TerminalKind;
  if (is_announcing_phone(type)) return key_phone;
  if (is_one_of(type, 0, 1, 4, 6, 9, 16, 17, 18, 20, 23, 24, 25, 26, 28, 29, 30)) return key_phone;
  if (is_one_of(type, 3, 19, 27, 31)) return console;
  if (is_one_of(type, 5, 32)) return data_module;
  switch (static_cast<uint8_t>(type)) {
    case 2: return large_display_phone;
    case 7: return door_phone;
    case 8: return single_line_adapter;
    case 10: return voice_mail_terminal;
    case 15: return voice_mail_unit;
    default: return unknown;
  }
}

}  // namespace sp
