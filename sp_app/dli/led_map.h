// The LED changes that wait for the refresh. A later change of an LED replaces one that is still waiting.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

struct LedChange {
  uint8_t command;
  uint8_t led;
};

// The main loop fills it and the 50 ms thread takes from it. Both bytes lie in one halfword, so that the
// refresh never sees the command of one change with the number of another.
class LedSlot {
 public:
  void put(LedChange change) { change_ = change.command << 8 | change.led; }

  std::optional<LedChange> take() {
    const uint16_t change = change_;
    if (change == nothing) return std::nullopt;
    change_ = nothing;
    return LedChange{os::high_byte(change), os::low_byte(change)};
  }

 private:
  static constexpr uint16_t nothing = 0;  // no command is 0
  volatile uint16_t change_ = nothing;
};

constexpr unsigned led_slot_count = 64;

inline constinit PerPort<std::array<LedSlot, led_slot_count>> LED_MAP{};
inline constinit PerPort<uint8_t> LED_PTR{};  // where the refresh looks next

// Gives every LED that the message lists the state `command`, 0x80 to 0x87.
void Send_LEDmsg(const mid_msg_rec& msg, uint8_t command);

}  // namespace sp
