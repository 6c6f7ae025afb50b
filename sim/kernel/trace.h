// The trace: one line for each event, which is how everything in the cabinet is observed.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/rtos.h"

namespace sim {

struct TraceLine {
  Nanoseconds time;
  std::string text;

  std::string with_time() const;
};

[[gnu::format(printf, 1, 2)]] void trace(const char* format, ...);

// A model's objection to a malformed access. It fails a strict run.
[[gnu::format(printf, 1, 2)]] void complain(const char* format, ...);

void on_trace(std::function<void(const TraceLine&)> listener);

// Lines that appear only after `trace NAME on`. Define it at namespace scope, and test it before
// formatting anything.
class Topic {
 public:
  explicit Topic(const char* name);
  explicit operator bool() const { return on_; }

  static bool set(const std::string& name, bool on);  // false: no such topic
  static std::string names();

 private:
  bool on_ = false;
};

[[gnu::format(printf, 1, 2)]] std::string format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string vformat(const char* format, va_list values);

// " 01 A2": every byte with a blank in front.
std::string hex(std::span<const uint8_t> bytes);

inline const char* on_off(bool on) { return on ? "on" : "off"; }

}  // namespace sim
