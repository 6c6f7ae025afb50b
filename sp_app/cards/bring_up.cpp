/*
 * Takes the cards from reset to running. At start-up the functions work on all slots in turn:
 * identify, hold in reset, release, identify again with marks, then start drivers and assign
 * ports. Later, initial_card() starts one card and uni_restart_end_check() completes a universal
 * one. They share `cardtb` for the card types, and SCP_INIT_END and UNI_INIT_END for the progress
 * of slots and modules.
 */
#include "sp_app/cards/bring_up.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/card_identity.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/module_leds.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/system_reports.h"
#include "sp_app/dli/dli.h"
#include "sp_app/relay/relay.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

// The bits beside those of the slots drive the board's own devices, and go the opposite way.
constexpr uint8_t everything_held = 0x39;
// The complement of everything_held: 0x39 ^ 0xFF = 0xC6.
constexpr uint8_t everything_released = 0xC6;

constexpr uint16_t universal_pcb_register = 0x1001;
constexpr uint16_t universal_epld_register = 0x1002;

// These cards boot a system of their own, which a restart of ours must not disturb.
bool survives_start_up(CardType type) {
  return is_one_of(type, CardType::standalone, '?', 'O', 'P', 'Q', 'V', 'W');
}

void mark_card(Slot slot) {
  if (has_module(slot, module_kind::brm)) brm_card_mark(slot, true);
  if (has_digital_lines(slot)) dli_card_mark(slot, true);
  if (reports_activity(slot) || has_module(slot, module_kind::brm)) Active_mark(slot, true);
  if (lacks_dtack(slot)) dtack_nouse_mark(slot, true);
  if (has_module(slot, module_kind::duslic)) sl2_card_mark(slot, true);
  card_mark(slot, true);
}

void ini_card_clear(Slot slot) {
  switch (cardtb[slot]) {
    case CardType::slc8: return init_slc(slot);
    case CardType::slc16: return init_slc16(slot);
    case CardType::loop8:
    case CardType::did_dod: return init_trk_8(slot);
    case CardType::bri:
    case CardType::bri_b: return init_BRI(slot);
    case CardType::rovad:
    case CardType::rovad2:
      // The state must be set before the call; initial_card() sets it only for the cards that do
      // not come through here.
      if (SCP_INIT_END[slot] == InitState::under_way) init_T1PRI(slot);
      return;
    default: return;
  }
}

// Handles only the DLM modules of a universal card; the state of the others is left alone.
void start_digital_modules(Slot slot) {
  for (const Module module : modules_of(slot)) {
    if (unicardtb[module] != CardType::dlm) continue;
    init_dlm(module);
    UNI_INIT_END[module] = InitState::under_way;
  }
}

}  // namespace

// Reads no reason: it only writes ones to all the slot reset lines.
void check_rst_reason() { write_slot_resets(0xFF); }

void ini_slot_reset_start() {
  os::Bits lines{everything_held};
  for (const Slot slot : card_slots) {
    // The types must be known before the lines are written, since they decide which cards are
    // spared the reset.
    enter_card(slot, card_id_check(slot));
    // A set slot bit keeps that card out of reset.
    if (survives_start_up(cardtb[slot])) lines.set(slot_bit(slot));
  }
  dbd_sts();
  if (cardtb[board_slot] == CardType::unserved_module) lines.set(slot_bit(board_slot));

  write_slot_resets(lines.value);
  PHY_MEMORY_WRITE(board_register::device_reset, 0);
  rtl_printf("\n[SYS] ALL CARD RESET START (0x%02x)", SLOT_RESET.value);
}

void ini_slot_reset_end() {
  write_slot_resets(everything_released);
  release_all_modules();
  // The value is dropped; the read access itself is what is wanted.
  PHY_MEMORY_READ(board_register::reset_latch);
  PHY_MEMORY_WRITE(board_register::device_reset, 0xFFFF);
  rtl_printf("\n[SYS] ALL CARD & DEVICE RESET END (0x%02x)", SLOT_RESET.value);
}

void ini_card_id() {
  // Old marks go first, so that those set below describe only the cards found now.
  clear_all_marks();
  for (const Slot slot : card_slots) {
    const CardIdentity card = card_id_check(slot);
    card_ver_check(slot, card.type);
    enter_card(slot, card);
    if (card.present()) {
      mark_card(slot);
    } else {
      slot_reset_hw_s(slot);
    }
  }
  dbd_sts();
  rtl_printf("\n[SYS] INTERRUPT MASKED: 0x%02x", INT_MASK_BIT.value);
}

void ini_card() {
  for (const Slot slot : card_slots) {
    ini_card_clear(slot);
    if (!is_universal(slot)) continue;
    UNI_EPLD_ID[slot] = os::low_nibble(SLOT_READ(slot, universal_epld_register));
    // Only the low four bits are the id: a reading of 0x35 gives 5.
    UNI_PCB_ID[slot] = os::low_nibble(SLOT_READ(slot, universal_pcb_register));
    for (const Module module : modules_of(slot)) uni_led_on(module);
  }
}

void ini_portid() {
  if (is_board_dlm(board_slot)) init_id(ports_of(board_slot, PORT_NUMBER), CardType::dlm);
  for (const Slot slot : card_slots) {
    trunk_default(slot);
    assign_port_kinds(slot);
  }
}

void assign_port_kinds(Slot slot) {
  is_universal(slot) ? ini_uni_table(slot) : ini_table(slot);
  ini_card_ipc(slot);
}

void ini_lpcard() {
  for (const Slot slot : all_slots) {
    // `cardtb` keeps the real type, while the table for the MP gets reported_type() for a slac16.
    LP_CARD_ID.types[slot] = cardtb[slot] == CardType::slac16 ? reported_type(slot) : cardtb[slot];
  }
  // Set last, once every slot has its entry.
  LP_CARD_ID.complete = true;
}

// The first five branches share the steps at the end; any other card is finished by
// ini_card_clear() and gets neither the state nor the marks.
void initial_card(Slot slot) {
  const CardType type = cardtb[slot];
  if (type == CardType::dli16) {
    init_dli16(slot);
  } else if (type == CardType::dli8) {
    init_dli(slot);
  } else if (is_hybrid(type)) {
    init_hli_16(slot);
  } else if (is_universal(slot)) {
    start_digital_modules(slot);
  } else if (is_board_dlm(slot)) {
    init_dlm(Module(slot, 0));
  } else {
    return ini_card_clear(slot);
  }
  // Set after the driver's start and before dli_init_check().
  SCP_INIT_END[slot] = InitState::under_way;
  if (has_module(slot, module_kind::brm)) brm_card_mark(slot, true);
  dli_card_mark(slot, true);
  dli_int_mask(slot);
  dli_init_check(slot);
}

void uni_restart_end_check(Slot slot) {
  for (const Module module : modules_of(slot)) {
    // One occupied place that is not running yet ends the check, so it has to be called again as
    // modules come up. A card with two running and two empty places passes.
    if (UNI_INIT_END[module] != InitState::running && unicardtb[module] != CardType::none) return;
  }
  // With digital lines in the cabinet, their link layer chooses the moment.
  if (DLI_CARD_EXIST == none_marked) register_line_interrupts();
  // The state is updated before the message is sent.
  SCP_INIT_END[slot] = InitState::running;
  UNI_RESTART_END_MSG(slot);
}

}  // namespace sp
