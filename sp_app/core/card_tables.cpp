/*
 * Works out what lies behind a port from the slot's table entries, going down to the module on a
 * universal card. line_type and DLI_CARD_CHK both rest on module_of there.
 */
#include "sp_app/core/card_tables.h"

namespace sp {

std::optional<Module> module_of(HwPort port) {
  // Position 9 gives place 2; positions 12 to 15 give place 3, which holds no module.
  const unsigned place = port.position() % 16 / PORT_NUMBER;
  if (!is_universal(port.slot()) || place >= Module::per_slot) return std::nullopt;
  return Module(port.slot(), place);
}

CardType line_type(HwPort port) {
  if (!is_universal(port.slot())) return cardtb[port.slot()];
  const auto module = module_of(port);
  return module ? unicardtb[*module] : CardType::none;
}

bool DLI_CARD_CHK(HwPort port) {
  const Slot slot = port.slot();
  switch (CARDID[slot]) {
    case CardClass::dli8:
    case CardClass::dli16: return LP_CARD_STS[slot];
    case CardClass::hybrid_slc:
    case CardClass::hybrid_slac:
    // A hybrid's stations take positions 0 to 7.
    case CardClass::hybrid_vinetic: return LP_CARD_STS[slot] && port.position() % 16 >= 8;
    case CardClass::universal: return LP_CARD_STS[slot] && line_type(port) == CardType::dlm;
    case CardClass::board: return is_board_dlm(slot);
    default: return false;
  }
}

}  // namespace sp
