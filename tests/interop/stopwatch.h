#pragma once

#include <chrono>
#include <optional>
#include <utility>

namespace interop {

// Adds up short stretches of the host's time.
class Stopwatch {
 public:
  void start() { since_ = Clock::now(); }

  // False if it was not running.
  bool stop() {
    if (!since_) return false;
    total_ += Clock::now() - *since_;
    since_.reset();
    return true;
  }

  // Gives the sum in microseconds, and begins a new one.
  double take() { return std::chrono::duration<double, std::micro>(std::exchange(total_, {})).count(); }

 private:
  using Clock = std::chrono::steady_clock;

  std::optional<Clock::time_point> since_;
  Clock::duration total_{};
};

}  // namespace interop
