// A card is its identity plus the devices on it. Models fit their devices with equip_card() and
// equip_module(), so a hybrid or universal card is put together from models that do not know each other.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "sim/board/card_kinds.h"

namespace sim {

class Card;

constexpr unsigned slot_count = 3;
constexpr unsigned module_places = 3;

// What a card can signal to the board.
enum class Signal { receive_interrupt, status_interrupt, active };

// A chip or function block. It sees every bus cycle of its card, unless it is held in reset.
class Device {
 public:
  // `place` is the module place on a universal card, and 0 for the daughter board in slot 0.
  explicit Device(Card& card, std::optional<unsigned> place = std::nullopt) : card_(card), place_(place) {}
  virtual ~Device() = default;

  // Nothing when the offset is not this device's. The answers of several devices are ANDed, as on an
  // open-collector bus; when none answers, the card's identification does, or else 0xFF.
  virtual std::optional<uint8_t> read(uint16_t /*offset*/) { return std::nullopt; }
  virtual void write(uint16_t /*offset*/, uint8_t /*value*/) {}

  virtual void reset_changed(bool /*held*/) {}
  virtual void power_changed(bool /*on*/) {}

  // The `service` command waits until every device says that its driver has brought it up.
  virtual bool running() const { return true; }

  Card& card() const { return card_; }
  std::optional<unsigned> place() const { return place_; }
  bool in_reset() const { return in_reset_; }
  bool signals(Signal signal) const { return signals_[static_cast<size_t>(signal)]; }
  void set_signal(Signal signal, bool asserted);

 private:
  friend class Card;

  Card& card_;
  std::optional<unsigned> place_;
  bool in_reset_ = false;
  std::array<bool, 3> signals_{};
};

class Card {
 public:
  using Modules = std::array<ModuleKind, module_places>;

  Card(unsigned slot, const CardKind& kind, const Modules& modules);

  unsigned slot() const { return slot_; }
  unsigned serial() const { return serial_; }  // tells apart the cards that follow each other in a slot
  const CardKind& kind() const { return kind_; }
  const Modules& modules() const { return modules_; }
  bool line_power() const { return line_power_; }

  // The system port by which scripts and the trace know the line at a position of this card.
  unsigned port(unsigned position) const;

  template <class Model, class... Values>
  Model& add(Values&&... values) {
    auto device = std::make_unique<Model>(*this, std::forward<Values>(values)...);
    Model& added = *device;
    devices_.push_back(std::move(device));
    return added;
  }

  template <class Model>
  std::vector<Model*> find() const {
    std::vector<Model*> found;
    for (const auto& device : devices_) {
      if (auto* model = dynamic_cast<Model*>(device.get())) found.push_back(model);
    }
    return found;
  }

  // The board's side.
  uint8_t read(uint16_t offset);
  void write(uint16_t offset, uint8_t value);
  void set_reset(bool held);
  bool signals(Signal signal) const;
  bool running() const;

 private:
  bool universal() const { return kind_.name == "uni"; }
  uint8_t identification(uint16_t offset) const;
  void set_line_power(bool on);
  void set_module_resets(uint8_t lines);
  void pass_on_resets();

  unsigned serial_;
  unsigned slot_;
  CardKind kind_;
  Modules modules_;
  bool line_power_;
  bool held_ = false;
  std::array<bool, module_places> module_held_{};
  std::vector<std::unique_ptr<Device>> devices_;
};

void equip_card(std::initializer_list<std::string_view> kinds, const std::function<void(Card&)>& fit);
void equip_module(std::string_view kind, std::function<void(Card&, unsigned place)> fit);

}  // namespace sim
