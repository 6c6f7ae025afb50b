// What the state machines of the three layers are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "os/bytes.h"

namespace brm {

// A set of enumerators below 32.
template <class Enum>
class EnumSet {
 public:
  constexpr EnumSet(Enum member) : bits_(1U << os::raw(member)) {}
  constexpr EnumSet(std::initializer_list<EnumSet> parts) {
    for (const EnumSet part : parts) bits_ |= part.bits_;
  }

  static constexpr EnumSet all_but(EnumSet excluded) {
    excluded.bits_ = ~excluded.bits_;
    return excluded;
  }
  static constexpr EnumSet all() { return all_but({}); }

  constexpr bool has(Enum member) const { return (bits_ >> os::raw(member) & 1) != 0; }

 private:
  uint32_t bits_ = 0;
};

// In one of `states`, `event` runs the action and then leads to `next`. Without `next` the state stays,
// unless the action decides otherwise.
template <class State, class Event, class Action>
struct Transition {
  EnumSet<State> states;
  Event event;
  Action* action;
  std::optional<State> next;
};

// The first row that applies, or null.
template <class Row, size_t Count, class State, class Event>
constexpr const Row* find_transition(const Row (&table)[Count], State state, Event event) {
  for (const Row& row : table) {
    if (row.event == event && row.states.has(state)) return &row;
  }
  return nullptr;
}

}  // namespace brm
