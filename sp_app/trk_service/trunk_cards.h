// Where the trunks are: which ports of a card or module the services walk.
#pragma once

#include "sp_app/core/card_tables.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"

namespace sp::trunk {

inline bool is_register_card(Slot slot) {
  return is_one_of(CARDID[slot], CardClass::register_trunk, CardClass::packed_trunk);
}

inline bool is_qslac_card(Slot slot) {
  return is_one_of(CARDID[slot], CardClass::qslac8, CardClass::qslac16);
}

inline bool is_trunk_module(Module module) {
  return is_universal(module.slot()) && unicardtb[module] == CardType::trm;
}

inline std::optional<Module> trunk_module_of(HwPort port) {
  const unsigned place = port.position() / PORT_NUMBER;
  if (place >= Module::per_slot || !is_trunk_module(Module(port.slot(), place))) return std::nullopt;
  return Module(port.slot(), place);
}

inline bool is_on_trunk_hardware(HwPort port) {
  return is_register_card(port.slot()) || is_qslac_card(port.slot()) || trunk_module_of(port);
}

inline bool has_alarm_input(Slot slot) {
  return is_one_of(cardtb[slot], CardType::loop_alarm, CardType::loop_alarm_plain);
}

// The cards whose far end dials into the system: it may send pulses and winks.
inline bool receives_digits(Slot slot) {
  using enum CardType;
  return is_one_of(cardtb[slot], em3, em4, em4_plain, did, did_dod);
}

// The line circuits of a trunk card, fitted or not.
inline Range<HwPort> circuits_of(Slot slot) {
  switch (cardtb[slot]) {
    case CardType::qslac16: return ports_of(slot, 16);
    case CardType::qslac8:
    case CardType::loop8: return ports_of(slot, 8);
    case CardType::loop7: return ports_of(slot, 7);
    case CardType::loop6:
    case CardType::did_dod: return ports_of(slot, 6);
    default: return ports_of(slot, 4);
  }
}

// Those of them that carry a trunk.
inline Range<HwPort> trunks_of(Slot slot) {
  if (has_alarm_input(slot)) return ports_of(slot, TRKA_CARD == 1 ? 2 : 3);
  return cardtb[slot] == CardType::em3 ? ports_of(slot, 3) : circuits_of(slot);
}

// The slots whose lines the signalling jobs serve. A card held in reset reads its identification, or
// nothing, where its lines should be, and one just released has yet to be restarted. The codecs of a card
// are neither driven nor read before its bring-up has programmed them.
inline bool is_running(Slot slot) {
  return !is_restarting(slot) && (!is_qslac_card(slot) || SCP_INIT_END[slot] == InitState::running);
}

template <class Job>
void for_each_running_slot(Job job) {
  for (const Slot slot : card_slots) {
    if (is_running(slot)) job(slot);
  }
}

// The same for the trunk modules of a universal card.
inline void for_each_trunk_module(Slot slot, void (*job)(Range<HwPort> ports)) {
  for (const Module module : modules_of(slot)) {
    if (is_trunk_module(module) && UNI_INIT_END[module] == InitState::running) job(ports_of(module));
  }
}

}  // namespace sp::trunk
