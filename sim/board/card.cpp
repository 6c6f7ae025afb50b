/*
 * Builds a card from the models registered for its kind and modules, and spreads the board's bus
 * cycles, resets and power changes over the resulting devices. Registration has to come before a
 * card is constructed, since the constructor looks up the fitters once. Reads combine the answers
 * of the devices out of reset and fall back on the card's identification. Changes of signals or
 * resets are reported to the board, which can then ask the card for its combined signals.
 */
#include "sim/board/card.h"

#include <algorithm>
#include <map>
#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"

namespace sim {
namespace {

unsigned cards_made = 0;

constexpr uint16_t identification_register = 0x1000;
constexpr uint16_t module_reset_register = 0x100E;
constexpr uint8_t floating_bus = 0xFF;

// Several models may register for one kind. The keys are views that do not own their text, so the
// names passed in must outlive these maps.
std::multimap<std::string_view, std::function<void(Card&)>> card_fitters;
std::multimap<std::string_view, std::function<void(Card&, unsigned)>> module_fitters;

}  // namespace

void equip_card(std::initializer_list<std::string_view> kinds, const std::function<void(Card&)>& fit) {
  for (const std::string_view kind : kinds) card_fitters.emplace(kind, fit);
}

void equip_module(std::string_view kind, std::function<void(Card&, unsigned)> fit) {
  module_fitters.emplace(kind, std::move(fit));
}

void Device::set_signal(Signal signal, bool asserted) {
  // The new value is stored before the comparison, and the board is told of real changes only.
  if (std::exchange(signals_[static_cast<size_t>(signal)], asserted) != asserted) board::signals_changed();
}

Card::Card(unsigned slot, const CardKind& kind, const Modules& modules)
    : serial_(++cards_made),
      slot_(slot),
      kind_(kind),
      modules_(modules),
      line_power_(kind.power_register == always_powered) {
  // Fitters run in the constructor body because they call add() on a card whose members must
  // already be set up. Card models come first, then the modules by place.
  for (const auto& fitter : card_fitters) {
    if (fitter.first == kind.name) fitter.second(*this);
  }
  for (unsigned place = 0; place < module_places; ++place) {
    for (const auto& fitter : module_fitters) {
      if (fitter.first == modules[place].name) fitter.second(*this, place);
    }
  }
}

unsigned Card::port(unsigned position) const {
  // The reverse of board::locate(): position 3 of slot 0 is port 35, and position 5 of slot 2 is
  // port 133.
  return (slot_ == 0 ? board::daughter_board_port : slot_ * board::ports_per_slot) + position;
}

uint8_t Card::read(uint16_t offset) {
  // Kept apart from the value, because a device may truly answer 0xFF, and that must not bring up
  // the identification.
  bool answered = false;
  uint8_t value = floating_bus;
  for (const auto& device : devices_) {
    if (device->in_reset_) continue;
    if (const auto answer = device->read(offset)) {
      answered = true;
      value &= *answer;
    }
  }
  return answered ? value : identification(offset);
}

uint8_t Card::identification(uint16_t offset) const {
  if (offset == identification_register) return kind_.id;
  // Each of the offsets 0x00, 0x10, 0x20 and 0x30 shows one bit of the trunk code, moved to bit 1.
  // Code 13 (binary 1101) reads as 2, 0, 2, 2.
  if (kind_.id <= 0x01 && offset < 0x40 && offset % 0x10 == 0)
    return (kind_.trunk_code >> offset / 0x10 & 1) << 1;
  if (!universal()) return floating_bus;
  if (offset == 0x1001) return 0x02;  // PCB version
  if (offset == 0x1002) return 0x03;  // logic version
  for (unsigned place = 0; place < module_places; ++place) {
    if (offset == 0x1003 + place || offset == 0x1083 + place) return modules_[place].code;
  }
  return floating_bus;
}

void Card::write(uint16_t offset, uint8_t value) {
  // Power and resets take effect before the devices are served, so a module released by this write
  // also sees it.
  if (kind_.power_register != always_powered && offset == kind_.power_register) set_line_power(value != 0);
  if (universal() && offset == module_reset_register) set_module_resets(value);
  for (const auto& device : devices_) {
    if (!device->in_reset_) device->write(offset, value);
  }
}

void Card::set_line_power(bool on) {
  if (std::exchange(line_power_, on) == on) return;
  trace("slot %u power %s", slot_, on_off(on));
  for (const auto& device : devices_) device->power_changed(on);
}

void Card::set_reset(bool held) {
  held_ = held;
  pass_on_resets();
}

void Card::set_module_resets(uint8_t lines) {
  for (unsigned place = 0; place < module_places; ++place) {
    // The shift binds before the mask: places 0, 1 and 2 use bits 0x30, 0x0C and 0x03. Writing
    // 0x0C releases place 1 and holds the other two.
    const bool held = (lines & 0x30 >> 2 * place) == 0;
    if (std::exchange(module_held_[place], held) != held) {
      trace("slot %u module %u reset %s", slot_, place, on_off(held));
    }
  }
  pass_on_resets();
}

void Card::pass_on_resets() {
  for (const auto& device : devices_) {
    // A device is held by its card or by its module. It hears of a change in the combined state
    // only, so releasing the card is silent for a module that is still held.
    const bool held = held_ || (device->place_ && module_held_[*device->place_]);
    if (std::exchange(device->in_reset_, held) != held) device->reset_changed(held);
  }
  board::signals_changed();
}

bool Card::signals(Signal signal) const {
  return std::any_of(devices_.begin(), devices_.end(),
                     [=](const auto& device) { return !device->in_reset_ && device->signals(signal); });
}

bool Card::running() const {
  // A card without devices counts as running; a device in reset keeps its card from doing so.
  return std::all_of(devices_.begin(), devices_.end(),
                     [](const auto& device) { return !device->in_reset_ && device->running(); });
}

}  // namespace sim
