// The numbers by which slots and lines are known. Each kind is a type of its own, and a table takes only
// its own kind as an index.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace sp {

template <class Self, class Value>
struct Number {
  Value value = 0;

  constexpr Number() = default;
  constexpr explicit Number(unsigned number) : value(number) {}

  constexpr Self operator+(unsigned offset) const { return Self(value + offset); }
  constexpr auto operator<=>(const Number&) const = default;
};

// Consecutive numbers, for a range-based loop.
template <class Key>
class Range {
 public:
  constexpr Range(Key first, unsigned count) : at_(first.value), end_(first.value + count) {}

  constexpr bool contains(Key key) const { return key.value >= at_ && key.value < end_; }

  constexpr Range begin() const { return *this; }
  constexpr unsigned end() const { return end_; }
  constexpr Key operator*() const { return Key(at_); }
  constexpr void operator++() { ++at_; }
  constexpr bool operator!=(unsigned end) const { return at_ != end; }

 private:
  unsigned at_;
  unsigned end_;
};

template <class Key, class Entry, size_t Count = Key::count>
struct Table {
  std::array<Entry, Count> entries{};

  static constexpr Table filled(const Entry& entry) {
    Table table;
    table.entries.fill(entry);
    return table;
  }

  constexpr Entry& operator[](Key key) { return entries[key.value]; }
  constexpr const Entry& operator[](Key key) const { return entries[key.value]; }
  constexpr auto begin() { return entries.begin(); }
  constexpr auto end() { return entries.end(); }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};

// Slot 0 is the board itself with its daughter board; slots 1 and 2 take cards.
struct Slot : Number<Slot, uint8_t> {
  using Number::Number;
  static constexpr unsigned count = 3;
};

// A port as the MP names it. It may belong to another line processor, or to none.
struct SystemPort : Number<SystemPort, uint16_t> {
  using Number::Number;
};

// A system port of this line processor, counted from FIRST_PORT; always within the maps.
struct LocalPort : Number<LocalPort, uint16_t> {
  using Number::Number;
  static constexpr unsigned per_slot = 64;
  static constexpr unsigned count = Slot::count * per_slot;
};

// A line circuit: slot x 32 + position on the card.
struct HwPort : Number<HwPort, uint16_t> {
  using Number::Number;
  static constexpr unsigned per_slot = 32;
  static constexpr unsigned count = Slot::count * per_slot;

  constexpr Slot slot() const { return Slot(value / per_slot); }
  constexpr unsigned position() const { return value % per_slot; }
};

// A channel of the time switch.
struct Channel : Number<Channel, uint16_t> {
  using Number::Number;
  static constexpr unsigned count = 256;
};

// A module place of a universal card: slot x 3 + place.
struct Module : Number<Module, uint8_t> {
  using Number::Number;
  static constexpr unsigned per_slot = 3;
  static constexpr unsigned count = Slot::count * per_slot;

  constexpr Module(Slot slot, unsigned place) : Number(slot.value * per_slot + place) {}
  constexpr Slot slot() const { return Slot(value / per_slot); }
  constexpr unsigned place() const { return value % per_slot; }
};

template <class Entry>
using PerSlot = Table<Slot, Entry>;
template <class Entry>
using PerModule = Table<Module, Entry>;
template <class Entry>
using PerPort = Table<HwPort, Entry>;

constexpr unsigned PORT_NUMBER = 4;  // ports of a module

constexpr Slot board_slot{0};
constexpr Channel no_channel{0xFFFF};

constexpr Range all_slots{board_slot, Slot::count};
constexpr Range card_slots{Slot{1}, Slot::count - 1};
constexpr Range all_ports{HwPort{0}, HwPort::count};

constexpr HwPort port_at(Slot slot, unsigned position) {
  return HwPort(slot.value * HwPort::per_slot + position);
}
constexpr HwPort port_at(Module module, unsigned line) {
  return port_at(module.slot(), module.place() * PORT_NUMBER + line);
}

constexpr Range<HwPort> ports_of(Slot slot, unsigned count = HwPort::per_slot) {
  return {port_at(slot, 0), count};
}
constexpr Range<HwPort> ports_of(Module module) { return {port_at(module, 0), PORT_NUMBER}; }
constexpr Range<Module> modules_of(Slot slot) { return {Module(slot, 0), Module::per_slot}; }

}  // namespace sp
