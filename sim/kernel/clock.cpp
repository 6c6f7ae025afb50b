/*
 * Keeps the pending actions in a map ordered by due time and then by serial number, so that its
 * first entry is always the next to fire. Scheduling also pulls the horizon down to the new event,
 * so that the running thread does not advance the time past it.
 */
#include "sim/kernel/clock.h"

#include <map>

namespace sim {
namespace {

using EventKey = std::pair<Nanoseconds, uint64_t>;

// Never destroyed, so that timers in static models can still withdraw at exit.
std::map<EventKey, Action>& events() {
  static auto& pending = *new std::map<EventKey, Action>;
  return pending;
}

EventKey schedule(Nanoseconds delay, Action action) {
  static uint64_t serial = 0;
  const EventKey key{now() + delay, serial++};
  events().emplace(key, std::move(action));
  clock::horizon = std::min(clock::horizon, key.first);
  return key;
}

}  // namespace

Nanoseconds clock::next_event() { return events().empty() ? forever : events().begin()->first.first; }

// Each entry leaves the map before its action runs, so an action may itself schedule or withdraw
// others.
void clock::fire_due_events() {
  while (next_event() <= now()) events().extract(events().begin()).mapped()();
}

void after(Nanoseconds delay, Action action) { schedule(delay, std::move(action)); }

void Timer::start(Nanoseconds delay, Action action) {
  stop();
  key_ = schedule(delay, [this, action = std::move(action)] {
    // Cleared before the action runs, so that the action can start the timer again.
    key_.reset();
    action();
  });
}

void Timer::repeat(Nanoseconds period, Action action) {
  start(period, [this, period, action = std::move(action)] {
    // Rearmed before the action runs, so that the action can end the repetition with stop().
    repeat(period, action);
    action();
  });
}

void Timer::stop() {
  if (key_) events().erase(*key_);
  key_.reset();
}

}  // namespace sim

Nanoseconds rtl_clock() { return sim::now(); }
