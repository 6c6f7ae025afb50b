// Every card that can be put into a slot, as the hardware presents it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sim {

constexpr uint16_t always_powered = 0;

struct CardKind {
  std::string_view name;
  uint8_t id;                                // what offset 0x1000 reads
  uint16_t power_register = always_powered;  // the offset that switches its line power
  uint8_t trunk_code = 0;                    // register trunk cards: bit 1 of the first four line registers
};

// A module of the universal card, or the board's daughter board.
struct ModuleKind {
  std::string_view name;
  uint8_t code;
};

std::span<const CardKind> card_kinds();
std::span<const ModuleKind> module_kinds();

}  // namespace sim
