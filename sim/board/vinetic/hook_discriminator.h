// The part of a line chip's firmware that times the loop, and tells hook changes, flashes and digits apart.
#pragma once

#include "sim/kernel/clock.h"

namespace sim::vinetic {

class HookDiscriminator {
 public:
  // Besides the digits 0 to 9.
  enum Finding : uint8_t { off_hook = 10, on_hook = 11, flash = 12 };

  struct Times {
    Nanoseconds off_hook, on_hook;
    Nanoseconds shortest_pulse, longest_pulse;
    Nanoseconds shortest_flash, longest_flash;
  };

  explicit HookDiscriminator(std::function<void(uint8_t finding)> report) : report_(std::move(report)) {}

  // It starts from on-hook, so a loop that is already closed is reported again.
  void start(const Times& times, bool closed);
  void stop();
  void sense(bool closed);

  bool running() const { return times_.has_value(); }
  bool is_off_hook() const { return off_hook_; }

 private:
  void confirm(bool lifted);
  void end_break(Nanoseconds length);
  void end_digit();

  std::function<void(uint8_t)> report_;
  std::optional<Times> times_;
  bool off_hook_ = false;
  unsigned pulses_ = 0;
  Nanoseconds opened_at_ = 0;
  Timer timer_;
};

}  // namespace sim::vinetic
