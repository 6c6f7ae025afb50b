/*
 * Keeps one bit per slot for several properties of the cards and passes them on to the board
 * registers and the interrupt mask. The mark functions for digital lines, BRI and line chips also
 * narrow INT_MASK_BIT. They consult the card tables to turn away universal cards without a fitting
 * module, so a card must be entered there before it is marked.
 */
#include "sp_app/core/marks.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/interrupt_gate.h"

namespace sp {
namespace {

constexpr uint8_t modules_without_dtack = module_kind::slm | module_kind::trm | module_kind::duslic;

os::Bits BRM_CARD_EXIST;
os::Bits SLI_CARD_EXIST = none_marked;
os::Bits SLI2_CARD_EXIST;
os::Bits ACTIVE_STATE;
uint8_t REF_8KHZ = 0;

// Marks are stored inverted: a marked slot has a 0 bit, which suits the interrupt mask, where a 1
// bit masks the slot.
void set_mark(os::Bits& marks, Slot slot, bool marked) { marks.assign(slot_bit(slot), !marked); }

// For the marks in which the daughter board has no bit.
void set_card_mark(os::Bits& marks, Slot slot, bool marked) {
  if (slot != board_slot) set_mark(marks, slot, marked);
}

}  // namespace

void clear_all_marks() {
  DLI_CARD_EXIST = BRM_CARD_EXIST = SLI2_CARD_EXIST = ACTIVE_STATE = INT_MASK_BIT = none_marked;
  CARD_EXIST = {};
}

void card_mark(Slot slot, bool present) { set_mark(CARD_EXIST, slot, present); }

void dli_card_mark(Slot slot, bool present) {
  // Only a universal card can be turned away here; for any other class lacks_module is false.
  if (lacks_module(slot, module_kind::dlm)) return;
  set_mark(DLI_CARD_EXIST, slot, present);
  // The marked slot's 0 bit clears its bit in the mask, and slots unmasked for other reasons stay
  // so.
  INT_MASK_BIT.keep_only(DLI_CARD_EXIST.value);
}

void brm_card_mark(Slot slot, bool present) {
  if (lacks_module(slot, module_kind::brm)) return;
  set_card_mark(BRM_CARD_EXIST, slot, present);
  INT_MASK_BIT.keep_only(BRM_CARD_EXIST.value);
  for (const Module module : modules_of(slot)) {
    if (unicardtb[module] == CardType::brm) UNI_INIT_END[module] = InitState::running;
  }
}

void sl2_card_mark(Slot slot, bool present) {
  if (slot == board_slot || lacks_module(slot, module_kind::duslic)) return;
  set_mark(SLI_CARD_EXIST, slot, present);
  INT_MASK_BIT.keep_only(SLI_CARD_EXIST.value);
  // Writes the new mask to the registers at once, unless the gate is closed; then its opening does
  // so.
  renew_interrupt_masks();
}

void dli_int_mask(Slot slot) {
  if (!lacks_module(slot, module_kind::dlm)) renew_interrupt_masks();
}

void Active_mark(Slot slot, bool active) {
  set_card_mark(ACTIVE_STATE, slot, active);
  PHY_MEMORY_WRITE(board_register::active_marks, ACTIVE_STATE.value);
  rtl_printf("\n[SYS] KB40 ACTIVE Status %s (DATA: 0x%02x)", active ? "Enable" : "disable",
             ACTIVE_STATE.value);
}

bool reports_activity(Slot slot) {
  return is_one_of(CARDID[slot], CardClass::bri, CardClass::rovad, CardClass::rovad2);
}

void dtack_nouse_mark(Slot slot, bool mark) {
  if (lacks_module(slot, modules_without_dtack)) return;
  set_card_mark(SLI2_CARD_EXIST, slot, mark);
  PHY_MEMORY_WRITE(board_register::dtack_marks, SLI2_CARD_EXIST.value);
}

bool lacks_dtack(Slot slot) {
  const CardType type = cardtb[slot];
  // The slac family takes in slac8, slac16 and the hybrid_slac card.
  return traits(type).family == StationFamily::slac || is_qslac_trunk(type) ||
         has_module(slot, modules_without_dtack);
}

void ref_8khz_select(Slot slot) {
  constexpr PerSlot<uint8_t> source{{0xF0, 0x30, 0x50}};
  // Only the high nibble selects the source: the first slot gives 0xF0, the second 0x30, and the
  // low nibble is carried over.
  REF_8KHZ = os::low_nibble(REF_8KHZ) | source[slot];
  PHY_MEMORY_WRITE(board_register::reference_select, REF_8KHZ);
}

}  // namespace sp
