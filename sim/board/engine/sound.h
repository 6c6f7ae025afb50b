// What a receiver can make out on a channel.
#pragma once

#include <string_view>

namespace sim::engine {

enum class Tone { none, dial, ringback, busy, unobtainable };

// The DTMF keys, row by row.
constexpr std::string_view keypad = "123A456B789C*0#D";
constexpr unsigned keypad_columns = 4;

// A digit, a call-progress tone, or with neither of them silence.
struct Sound {
  char digit = 0;  // a key of the keypad
  Tone tone = Tone::none;

  bool operator==(const Sound&) const = default;
};

}  // namespace sim::engine
