// What sits in each slot, and how far it has come.
#pragma once

#include <optional>

#include "os/bytes.h"
#include "sp_app/core/card_types.h"
#include "sp_app/core/numbers.h"

namespace sp {

// Of a card or module. A family that needs more steps between these names them in its own driver.
enum class InitState : uint8_t { not_started = 0, under_way = 1, running = 2, given_up = 255 };

// The bits of unislottb.
namespace module_kind {
constexpr uint8_t dlm = 0x01;
constexpr uint8_t slm = 0x02;
constexpr uint8_t trm = 0x04;
constexpr uint8_t brm = 0x08;
constexpr uint8_t duslic = 0x10;
constexpr uint8_t line_powered = dlm | slm | duslic;
}  // namespace module_kind

// The signalling of a T1/E1 span.
enum class SpanMode : uint8_t { t1_pri = 0, e1_pri = 1, t1_cas = 2, e1_cas = 3 };

inline PerSlot<CardType> cardtb;
inline PerSlot<CardClass> CARDID;
inline PerModule<CardType> unicardtb;
inline PerSlot<os::Bits> unislottb;
inline PerSlot<SpanMode> t1_pri_id_flag_low;  // of the first span

inline PerSlot<bool> LP_CARD_STS;  // the MP has activated the card
inline PerSlot<InitState> SCP_INIT_END;
inline PerModule<InitState> UNI_INIT_END;

// The cards as the MP is told of them. The types are those found at start-up.
struct CardList {
  bool complete = false;
  PerSlot<CardType> types = PerSlot<CardType>::filled(CardType::none);
  PerSlot<uint16_t> versions;
};
inline constinit CardList LP_CARD_ID;

inline uint16_t BOARD_EPLD_ID = 0;
inline uint16_t BOARD_PCB_ID = 0;
inline PerSlot<uint8_t> UNI_EPLD_ID;
inline PerSlot<uint8_t> UNI_PCB_ID;
inline PerSlot<uint16_t> TRK_CPLD_VER;

inline bool is_universal(Slot slot) { return cardtb[slot] == CardType::universal; }

// Whether the slot holds a universal card with a module of any of these kinds.
inline bool has_module(Slot slot, uint8_t kinds) { return is_universal(slot) && unislottb[slot].has(kinds); }

// Whether the slot holds a universal card without a module of any of these kinds.
inline bool lacks_module(Slot slot, uint8_t kinds) {
  return CARDID[slot] == CardClass::universal && !has_module(slot, kinds);
}

inline bool is_board_dlm(Slot slot) {
  return cardtb[slot] == CardType::dlm && CARDID[slot] == CardClass::board;
}

inline bool has_digital_lines(Slot slot) {
  return is_digital_card(cardtb[slot]) || has_module(slot, module_kind::dlm) || is_board_dlm(slot);
}

// The module that a port of a universal card lies on. Only position bits 2 and 3 count, and place 3 is none.
std::optional<Module> module_of(HwPort port);

// The type of the port's module on a universal card, and else of its card.
CardType line_type(HwPort port);

// Whether the port is a digital line of a card that the MP has activated, or of the daughter board.
bool DLI_CARD_CHK(HwPort port);

}  // namespace sp
