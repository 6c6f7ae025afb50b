// What a peer does on a line over time: actions that follow each other in the background.
#pragma once

#include <deque>

#include "sim/kernel/clock.h"

namespace sim {

class Steps {
 public:
  // The action is taken when those before it have had their time; at once if there are none.
  void add(Action action, Nanoseconds time) {
    steps_.push_back({std::move(action), time});
    if (steps_.size() == 1) take_step();
  }

  void cancel() {
    steps_.clear();
    timer_.stop();
  }

 private:
  struct Step {
    Action action;
    Nanoseconds time;
  };

  void take_step() {
    steps_.front().action();
    timer_.start(steps_.front().time, [this] {
      steps_.pop_front();
      if (!steps_.empty()) take_step();
    });
  }

  std::deque<Step> steps_;
  Timer timer_;
};

}  // namespace sim
