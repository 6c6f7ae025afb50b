// The lines that are brought up and served together: those of a card, or those of one module.
#pragma once

#include "sp_app/dli/numbering.h"

namespace sp {

struct LineUnit {
  Module module;  // place 0 for a whole card
  Range<Link> links;
  InitState& state;
};

template <class Visitor>
void for_each_unit(Slot slot, Visitor visit) {
  if (!has_digital_lines(slot)) return;
  if (!is_universal(slot)) return visit(LineUnit{Module(slot, 0), links_of(slot), SCP_INIT_END[slot]});
  for (const Module module : modules_of(slot)) {
    if (unicardtb[module] == CardType::dlm) visit(LineUnit{module, links_of(module), UNI_INIT_END[module]});
  }
}

// Those that are up, on a card that is activated and up as a whole.
template <class Visitor>
void for_each_running_unit(Slot slot, Visitor visit) {
  if (!LP_CARD_STS[slot] || SCP_INIT_END[slot] != InitState::running) return;
  for_each_unit(slot, [&](const LineUnit& unit) {
    if (unit.state == InitState::running) visit(unit);
  });
}

}  // namespace sp
