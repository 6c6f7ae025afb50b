// Asking the hardware what it is.
#pragma once

#include "sp_app/core/card_types.h"
#include "sp_app/core/numbers.h"

namespace sp {

struct CardIdentity {
  CardType type = CardType::none;
  CardClass hardware = CardClass::none;

  bool present() const { return type != CardType::none; }
};

CardIdentity card_id_check(Slot slot);
bool card_id_check_bri(Slot slot);

// A pulled card reads all ones, its identification too, until card supervision has believed the pull. What
// its lines read then is no signal: on a codec card all ones may also be every line ringing, so only the
// identification tells.
bool card_answers(Slot slot);

// Enters a card in the tables, with the modules of a universal one.
void enter_card(Slot slot, CardIdentity card);
void uni_bd_check(Slot slot);

// Enters the daughter board as slot 0's type.
void dbd_sts();

// Reads the versions of the slot's card into LP_CARD_ID, and those of the board.
void card_ver_check(Slot slot, CardType type);
void read_dbd_id();

// The type of the main-processor board.
uint8_t get_cardtype();

}  // namespace sp
