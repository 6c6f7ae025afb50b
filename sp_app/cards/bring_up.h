// Resetting, identifying and starting the cards: all of them at start-up, and one after its own reset.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

// Start-up, in this order.
void check_rst_reason();
void ini_slot_reset_start();
void ini_slot_reset_end();
void ini_card_id();
void ini_card();
void ini_portid();
void ini_lpcard();

// The port kinds and the mailbox layout that go with the slot's card.
void assign_port_kinds(Slot slot);

// Starts the driver of a card whose reset has ended.
void initial_card(Slot slot);

// A universal card runs once each of its places runs or is empty; the MP is then told.
void uni_restart_end_check(Slot slot);

}  // namespace sp
