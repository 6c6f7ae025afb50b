// What the board is told about the cards in its slots. In every mark byte a 0 bit is a marked slot.
// Marks that concern one kind of module leave a universal card without such a module alone.
#pragma once

#include "os/bytes.h"
#include "sp_app/core/numbers.h"

namespace sp {

constexpr os::Bits none_marked{0xFF};

inline os::Bits CARD_EXIST;
inline os::Bits DLI_CARD_EXIST;

void clear_all_marks();

void card_mark(Slot slot, bool present);

// These three open the slot's interrupts in INT_MASK_BIT. Unmarking does not close them again.
void dli_card_mark(Slot slot, bool present);
void brm_card_mark(Slot slot, bool present);  // BRI modules need no bring-up here, so they count as running
void sl2_card_mark(Slot slot, bool present);  // DuSLIC-xT modules; writes the mask registers too

// Writes INT_MASK_BIT to both mask registers, or leaves that to the last opening of a closed gate: a handler
// let in earlier would cut into the bus cycles of the thread that closed it.
void dli_int_mask(Slot slot);

// Lets the card show in the activity register.
void Active_mark(Slot slot, bool active);
bool reports_activity(Slot slot);

// The card's bus cycles end without a data acknowledge.
void dtack_nouse_mark(Slot slot, bool mark);
bool lacks_dtack(Slot slot);

// Takes the 8 kHz reference from a card, or from the board's own clock.
void ref_8khz_select(Slot slot);

}  // namespace sp
