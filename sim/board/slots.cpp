/*
 * Keeps the card in each slot and the state of its reset line, and defines the script commands
 * that pull and insert cards. The command handlers turn their arguments into a card kind and a set
 * of modules, and insert() puts a new Card in the place of the old one. The reset states are held
 * apart from the cards, so set_slot_resets() also records them for an empty slot, and a card
 * inserted later starts with the state its slot has by then.
 */
#include <algorithm>
#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::board {
namespace {

using script::Arguments;

constexpr CardKind daughter_board{"daughter", 0xFF};

std::array<std::unique_ptr<Card>, slot_count> cards;
std::array<bool, slot_count> held{};

template <class Kind>
std::string names_of(std::span<const Kind> kinds) {
  std::string names;
  // The separator goes before each name but the first, so kinds a and b give "a|b", the form of a
  // choice in a command's pattern.
  for (const Kind& kind : kinds) (names += names.empty() ? "" : "|") += kind.name;
  return names;
}

template <class Kind>
const Kind& named(std::span<const Kind> kinds, std::string_view name) {
  // The name must belong to one of the kinds, because the iterator is dereferenced without a test
  // for the end.
  return *std::find_if(kinds.begin(), kinds.end(), [=](const Kind& kind) { return kind.name == name; });
}

// A byte that no card has still identifies: as a card without devices.
CardKind identified_by(uint8_t id, uint8_t trunk_code) {
  for (CardKind kind : card_kinds()) {
    const bool same_id = kind.id == id || (id == 0x00 && kind.id == 0x01);
    // The kind is a copy, so the byte asked for can replace its own: 0x00 matches a kind with 0x01
    // but is still kept as 0x00.
    kind.id = id;
    if (same_id && kind.trunk_code == trunk_code) return kind;
  }
  return {.name = "unknown", .id = id, .trunk_code = trunk_code};
}

Card::Modules modules_of(const Arguments& arguments) {
  Card::Modules modules{};
  for (unsigned place = 0; place < module_places; ++place) {
    const std::string name = "module" + std::to_string(place);
    // A module left out counts as "none", so module_kinds() must hold a kind of that name.
    modules[place] = named(module_kinds(), arguments.has(name) ? arguments.word(name) : "none");
  }
  return modules;
}

void pull(unsigned slot) {
  cards[slot].reset();
  signals_changed();
}

void insert(unsigned slot, const CardKind& kind, const Card::Modules& modules) {
  // The old card goes before the new one is built. A StationLine clears its port's socket as it
  // dies, and would otherwise wipe out the entry of its successor.
  pull(slot);
  cards[slot] = std::make_unique<Card>(slot, kind, modules);
  cards[slot]->set_reset(held[slot]);
}

}  // namespace

Card* card(unsigned slot) { return slot < slot_count ? cards[slot].get() : nullptr; }

void set_slot_resets(uint8_t lines) {
  for (unsigned slot = 0; slot < slot_count; ++slot) {
    // A clear bit holds the slot in reset and a set bit releases it, so 0 holds them all.
    const bool hold = (lines & slot_bit(slot)) == 0;
    if (std::exchange(held[slot], hold) == hold) continue;
    trace("slot %u reset %s", slot, on_off(hold));
    if (cards[slot]) cards[slot]->set_reset(hold);
  }
}

void install_slots() {
  const std::string module = names_of(module_kinds());
  const std::string modules =
      "[<module0:" + module + ">] [<module1:" + module + ">] [<module2:" + module + ">]";

  script::define("slot <slot:0..2> empty", "pulls the card",
                 [](const Arguments& a) { pull(a.number("slot")); });
  script::define("slot 0 <module0:dlm|unserved>", "fits the daughter board",
                 [](const Arguments& a) { insert(0, daughter_board, modules_of(a)); });
  script::define(
      "slot <slot:1..2> uni " + modules, "inserts a universal card with its modules",
      [](const Arguments& a) { insert(a.number("slot"), named(card_kinds(), "uni"), modules_of(a)); });
  script::define("slot <slot:1..2> <card:" + names_of(card_kinds()) + ">", "inserts a card",
                 [](const Arguments& a) {
                   insert(a.number("slot"), named(card_kinds(), a.word("card")), modules_of(a));
                 });
  script::define("slot <slot:1..2> <id:0..255> [code <code:0..15>] " + modules,
                 "inserts a card by its identification byte and trunk code", [](const Arguments& a) {
                   insert(a.number("slot"), identified_by(a.number("id"), a.number("code", 0)),
                          modules_of(a));
                 });
}

}  // namespace sim::board
