// Virtual time, and what the models do at a later moment.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/rtos.h"

namespace sim {

constexpr Nanoseconds forever = INT64_MAX;

namespace clock {
inline Nanoseconds time = 0;
// The running thread may advance the time up to here without asking the scheduler.
inline Nanoseconds horizon = 0;

Nanoseconds next_event();
void fire_due_events();
}  // namespace clock

inline Nanoseconds now() { return clock::time; }

using Action = std::function<void()>;

// Actions run outside every thread, take no time, and keep their order when they fall together.
void after(Nanoseconds delay, Action action);

// A later action that can be withdrawn, and is withdrawn when its owner goes (a card is pulled).
class Timer {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { stop(); }

  void start(Nanoseconds delay, Action action);  // replaces a pending action
  void repeat(Nanoseconds period, Action action);
  void stop();
  bool running() const { return key_.has_value(); }

 private:
  std::optional<std::pair<Nanoseconds, uint64_t>> key_;
};

}  // namespace sim
