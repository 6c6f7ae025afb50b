/*
 * Carries out the MP's commands to activate or reset one card. Each handler first gets its slot
 * from addressed_slot() and does nothing if there is none, then records the card in LP_CARD_STS
 * and chooses the reset by card type. The resets are started with a length in ticks, and
 * restart_module() also marks the module as not started.
 */
#include "sp_app/cards/card_commands.h"

#include "platform/rtos.h"
#include "sp_app/cards/power_budget.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"
#include "sp_app/dli/dli.h"
#include "sp_app/relay/relay.h"

namespace sp {
namespace {

// In 100 ms ticks.
constexpr uint8_t line_chip_reset = 2;
// 20 ticks are 2 s; the card resets below last 3 s and 4 s.
constexpr uint8_t processor_reset = 20;
constexpr uint8_t card_reset = 30;
constexpr uint8_t universal_card_reset = 40;

// The card number is checked first, so a bad one is logged even in a command for another line
// processor.
std::optional<Slot> addressed_slot(const mid_msg_rec& msg) {
  const uint8_t card = msg.data(1);
  if (card >= Slot::count) {
    rtl_printf("Card No Error! : %x\n", card);
    return std::nullopt;
  }
  if (!acts_for(msg.data(0))) return std::nullopt;
  // Cards 0 and 1 become slots 1 and 2, and card 2, the board, wraps round to slot 0.
  return Slot((card + 1) % Slot::count);
}

// The reset wipes the chips, so a module that was running must be loaded again.
void restart_module(Module module, uint8_t ticks) {
  UNI_INIT_END[module] = InitState::not_started;
  uni_reset_hw(module, ticks);
}

void start_voice_mail_card(Slot slot) { init_KQXI16(PHY2VA_ADDR(SLOT2ADDR[slot]), slot); }

}  // namespace

void mid_B_subid_0(const mid_msg_rec& msg) {
  const auto slot = addressed_slot(msg);
  if (!slot) return;

  LP_CARD_STS[*slot] = true;
  apply_for_power(*slot);
  rtl_printf("\n[SYS] Card Activation Message Received (Slot: 0x%02x)", slot->value);
  if (has_digital_lines(*slot)) {
    forgive_overload(*slot);
    ini_clTb_slot(*slot, msg);
  }
  clear_phone_status(*slot);

  if (CARDID[*slot] == CardClass::voice_mail) {
    start_voice_mail_card(*slot);
  } else if (reports_activity(*slot)) {
    slot_reset_hw_s(*slot);
    slot_reset_hw(*slot, processor_reset);
  } else if (is_universal(*slot)) {
    for (const Module module : modules_of(*slot)) {
      // Activation resets only the DuSLIC modules; the other modules of the card keep running.
      if (unicardtb[module] == CardType::duslic) restart_module(module, line_chip_reset);
    }
  }
}

void mid_B_subid_2(const mid_msg_rec& msg) {
  const auto slot = addressed_slot(msg);
  if (!slot) return;

  LP_CARD_STS[*slot] = true;
  // The state and the tables are cleared before any reset starts, so nothing from the card's
  // earlier run carries over.
  SCP_INIT_END[*slot] = InitState::not_started;
  table_clear(*slot);

  if (is_voice_mail(CARDID[*slot])) {
    start_voice_mail_card(*slot);
  } else if (is_universal(*slot)) {
    slot_reset_hw(*slot, universal_card_reset);
    // The modules are held as long as their slot, 40 ticks.
    for (const Module module : modules_of(*slot)) restart_module(module, universal_card_reset);
    ini_clTb_slot(*slot, msg);
  } else {
    slot_reset_hw(*slot, card_reset);
    if (is_digital_card(cardtb[*slot])) ini_clTb_slot(*slot, msg);
    if (is_board_dlm(*slot)) drop_unfinished_of_board();
  }
}

void mid_B_subid_4(const mid_msg_rec& msg) {
  const auto slot = addressed_slot(msg);
  if (!slot) return;

  // Recorded for every card type, though only a legacy gateway is reset.
  LP_CARD_STS[*slot] = true;
  if (CARDID[*slot] != CardClass::mgi_legacy) return;
  MGI_HW_RESET[*slot] = true;
  slot_reset_hw(*slot, processor_reset);
}

}  // namespace sp
