#include "sp_app/core/reset_lines.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/module_leds.h"

namespace sp {
namespace {

constexpr uint8_t default_ticks = 2;

constexpr uint16_t module_reset_register = 0x100E;
constexpr uint16_t gateway_reset_register = 0x1005;
constexpr uint8_t gateway_reset = 0x11;

constinit PerSlot<os::Bits> UNI_RESET = PerSlot<os::Bits>::filled({0xFF});

bool expires(uint8_t& ticks) { return ticks != 0 && --ticks == 0; }

void drive_slot(Slot slot, bool held) {
  SLOT_RESET.assign(slot_bit(slot), !held);
  PHY_MEMORY_WRITE(board_register::slot_reset, SLOT_RESET.value);
}

void drive_gateway(Slot slot, bool held) {
  const uint8_t value = held ? gateway_reset : 0;
  SLOT_RESET.assign(slot_bit(slot), !held);
  SLOT_WRITE(slot, gateway_reset_register, value);
  delay_int_loop(1);
  SLOT_WRITE(slot, gateway_reset_register, value);
}

void drive_card(Slot slot, bool held) {
  MGI_HW_RESET[slot] ? drive_gateway(slot, held) : drive_slot(slot, held);
}

void drive_module(Module module, bool held) {
  os::Bits& lines = UNI_RESET[module.slot()];
  lines.assign(0x30 >> 2 * module.place(), !held);
  SLOT_WRITE(module.slot(), module_reset_register, lines.value);
}

void release_slot(Slot slot) {
  drive_card(slot, false);
  MGI_HW_RESET[slot] = false;
  SLOT_RESTART[slot] = true;
  request_power_budget();
  DLI_HOT_SLOT[slot] = HotSlot::released;
  if (reports_activity(slot)) Active_mark(slot, true);
  if (lacks_dtack(slot) && !is_universal(slot)) dtack_nouse_mark(slot, true);
}

void release_module(Module module) {
  const Slot slot = module.slot();
  drive_module(module, false);
  uni_led_on(module);
  switch (unicardtb[module]) {
    case CardType::brm:
      brm_card_mark(slot, true);
      Active_mark(slot, true);
      break;
    case CardType::dlm:
      dli_card_mark(slot, true);
      dli_int_mask(slot);
      break;
    case CardType::duslic: sl2_card_mark(slot, true); [[fallthrough]];
    case CardType::slm:
    case CardType::trm: dtack_nouse_mark(slot, true); break;
    default: break;
  }
}

}  // namespace

void write_slot_resets(uint8_t lines) {
  SLOT_RESET = {lines};
  PHY_MEMORY_WRITE(board_register::slot_reset, lines);
}

void release_all_modules() {
  for (const Slot slot : card_slots) SLOT_WRITE(slot, module_reset_register, 0xFF);
  SLOT_RST_COUNT = {};
  UNI_RST_COUNT = {};
}

bool is_in_reset(Slot slot) { return !SLOT_RESET.has(slot_bit(slot)); }

bool is_restarting(Slot slot) { return SLOT_RST_COUNT[slot] != 0 || SLOT_RESTART[slot]; }

bool is_restarting(Module module) {
  const Slot slot = module.slot();
  return is_restarting(slot) || (is_universal(slot) && UNI_RST_COUNT[module] != 0);
}

void slot_reset_hw(Slot slot, uint8_t ticks) {
  if (slot == board_slot) return;
  SLOT_RST_COUNT[slot] = ticks != 0 ? ticks : default_ticks;
  drive_card(slot, true);
  SLOT_RESTART[slot] = false;
}

void uni_reset_hw(Module module, uint8_t ticks) {
  UNI_RST_COUNT[module] = ticks != 0 ? ticks : default_ticks;
  drive_module(module, true);
}

void slot_reset_hw_s(Slot slot) {
  if (slot == board_slot) return;
  drive_slot(slot, true);
  drive_slot(slot, false);
}

void slot_reset_wa(Slot slot, uint16_t msec) {
  if (slot == board_slot) return;
  drive_slot(slot, true);
  delay_msec_wa(msec != 0 ? msec : 100);
  drive_slot(slot, false);
}

void uni_reset_sleeping(Module module) {
  drive_module(module, true);
  rtl_sleep(milliseconds(100));
  drive_module(module, false);
  rtl_sleep(milliseconds(300));
}

void slot_reset_int() {
  for (const Slot slot : all_slots) {
    if (expires(SLOT_RST_COUNT[slot])) release_slot(slot);
  }
}

void uni_reset_int() {
  for (const Slot slot : card_slots) {
    if (CARDID[slot] != CardClass::universal) continue;
    for (const Module module : modules_of(slot)) {
      if (expires(UNI_RST_COUNT[module])) release_module(module);
    }
  }
}

void slot_reset_int_800msec() {
  for (const Slot slot : card_slots) {
    if (!is_one_of(CARDID[slot], 241, 244, 245) || !expires(SLOT_RST_COUNT[slot])) continue;
    drive_slot(slot, false);
    SLOT_RESTART[slot] = true;
  }
}

}  // namespace sp
