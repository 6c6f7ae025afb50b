// The line-processor board: its slots, its own registers, and the bridge to the cards and the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/io.h"
#include "sim/board/card.h"

namespace sim::board {

constexpr unsigned ports_per_slot = 64;
constexpr unsigned daughter_board_port = 32;

void install();

// Null when the slot is empty. Slot 0 holds the daughter board.
Card* card(unsigned slot);

struct LinePlace {
  unsigned slot;
  unsigned position;
};

constexpr LinePlace locate(unsigned port) {
  if (port < ports_per_slot) return {0, port % daughter_board_port};
  return {port / ports_per_slot, port % ports_per_slot};
}

// A part of the switching device, reached through the bridge. It lives as long as the program.
class EngineDevice {
 public:
  virtual ~EngineDevice() = default;
  virtual std::optional<uint8_t> read(PhysicalAddress address) = 0;  // nothing: not this device's
  virtual void write(PhysicalAddress address, uint8_t value) = 0;
};

void attach(EngineDevice& device);

// For models that hang on one of the board's own registers.
void on_register_write(PhysicalAddress address, std::function<void(uint16_t value)> listener);

bool a_law();

// Between the files of the board itself.
void signals_changed();
uint16_t read_register(PhysicalAddress address);
void write_register(PhysicalAddress address, uint16_t value);
uint32_t gpio_line_levels();
void install_bus();
void install_slots();
void set_slot_resets(uint8_t lines);

// A slot's bit in the reset, interrupt and activity registers.
constexpr uint8_t slot_bit(unsigned slot) { return slot == 0 ? 0x04 : 0x100 >> slot; }

}  // namespace sim::board
