#include "sp_app/cards/supervision.h"

#include "platform/rtos.h"
#include "sp_app/cards/bring_up.h"
#include "sp_app/cards/power_budget.h"
#include "sp_app/core/card_identity.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/system_reports.h"
#include "sp_app/dli/dli.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

constexpr uint8_t repeats_to_believe = 3;  // of a new identification, while the contacts settle
constexpr uint8_t insertion_reset = 5;     // 100 ms ticks
constexpr uint8_t chip_settling_passes = 41;
constexpr uint8_t passes_between_power_steps = 3;

struct LastReading {
  CardClass hardware;
  uint8_t repeats;
};

constinit PerSlot<LastReading> CARD_STATUS{};
constinit PerSlot<uint8_t> QRST_CNT{};  // passes since the line chips were reset; wraps
uint8_t JOB_TOGGLE = 0;
uint8_t MON_COUNTER = 0;

bool boots_by_itself(CardType type) {
  return is_one_of(type, CardType::standalone, '?', 'J', 'K', 'L', 'O', 'P', 'Q', 'V', 'W');
}

bool is_codec_station_card(CardType type) {
  return !is_hybrid(type) && is_one_of(traits(type).family, StationFamily::slac, StationFamily::vinetic);
}

// After a reset these need line power, and time for their chips to settle.
bool has_settling_chips(Slot slot) {
  return has_digital_lines(slot) || is_codec_station_card(cardtb[slot]) ||
         has_module(slot, module_kind::line_powered);
}

// Nothing that the slot's last card left behind may pass for the state of the new one.
void forget_previous_card(Slot slot) {
  table_clear(slot);
  // The MP's lamp orders went with the card; those it gives before activating the new one are dropped.
  for (const HwPort port : ports_of(slot)) porttb[port].mwi_state = {};
  SCP_INIT_END[slot] = InitState::not_started;
  for (const Module module : modules_of(slot)) UNI_INIT_END[module] = InitState::not_started;
}

void take_card_in(Slot slot, CardIdentity card) {
  forget_previous_card(slot);
  enter_card(slot, card);
  address_ports(slot);
  assign_port_kinds(slot);

  card_in_msg(slot);
  card_ver_check(slot, card.type);
  HW_VER_msg(CUR_LPNO, slot);

  if (!boots_by_itself(card.type)) slot_reset_hw(slot, insertion_reset);
  if (is_universal(slot)) {
    for (const Module module : modules_of(slot)) uni_reset_hw(module, insertion_reset);
  }
  if (has_module(slot, module_kind::brm)) brm_card_mark(slot, true);
  if (lacks_dtack(slot)) dtack_nouse_mark(slot, true);
  card_mark(slot, true);
  request_power_budget();
  put_cur_time(TimeStamp::spelled_out);
}

void take_card_out(Slot slot) {
  card_out_msg(slot);
  LP_CARD_STS[slot] = false;
  withdraw_from_budget(slot);
  enter_card(slot, {});
  card_ver_check(slot, CardType::none);

  for (const auto mark : {brm_card_mark, dli_card_mark, sl2_card_mark, card_mark, dtack_nouse_mark})
    mark(slot, false);
  slot_reset_hw_s(slot);
  rtl_printf("\nSend card out msg, slot :%x", slot.value);
  put_cur_time(TimeStamp::spelled_out);
}

void card_in_out() {
  for (const Slot slot : card_slots) {
    if (is_in_reset(slot)) continue;
    const CardIdentity card = card_id_check(slot);
    LastReading& last = CARD_STATUS[slot];
    if (card.hardware == CARDID[slot] || card.hardware != last.hardware) {
      last = {card.hardware, 0};
    } else if (++last.repeats >= repeats_to_believe) {
      card.present() ? take_card_in(slot, card) : take_card_out(slot);
    }
  }
}

bool has_settled(Slot slot) {
  return (POWER_SLOT[slot] || is_board_dlm(slot)) && QRST_CNT[slot] >= chip_settling_passes;
}

void end_restart(Slot slot) {
  QRST_CNT[slot] = 0;
  DLI_HOT_SLOT[slot] = HotSlot::settled;
  SLOT_RESTART[slot] = false;
}

// Trunk modules alone draw no line power, so there is nothing for their card to wait for.
void restart_universal_card(Slot slot) {
  const bool trunks_only = has_module(slot, module_kind::trm) && !has_settling_chips(slot);
  if (!trunks_only && !has_settled(slot)) return;

  initial_card(slot);
  end_restart(slot);
  for (const Module module : modules_of(slot)) {
    if (is_one_of(unicardtb[module], CardType::slm, CardType::trm, CardType::duslic)) {
      UNI_INIT_END[module] = InitState::not_started;
    }
  }
  if (!has_module(slot, module_kind::dlm)) SCP_INIT_END[slot] = InitState::not_started;
}

// Cards with codecs are handed back to their line service, which programs them from the start.
void restart_card(Slot slot) {
  if (is_universal(slot)) return restart_universal_card(slot);

  if (!has_settling_chips(slot)) {
    initial_card(slot);
    if (is_qslac_trunk(cardtb[slot])) SCP_INIT_END[slot] = InitState::not_started;
    SLOT_RESTART[slot] = false;
  } else if (has_settled(slot)) {
    initial_card(slot);
    if (is_codec_station_card(cardtb[slot])) SCP_INIT_END[slot] = InitState::not_started;
    end_restart(slot);
  }
}

void card_restart() {
  for (const Slot slot : all_slots) {
    if (SLOT_RESTART[slot]) restart_card(slot);
  }
}

// One job in each pass, so that no pass carries them all.
using Job = void (*)();
constexpr Job rotor[8] = {pulse_recover, card_in_out,  nullptr, Qdasl_reset,
                          nullptr,       card_restart, nullptr, nullptr};

}  // namespace

void io_recov() {
  for (const Slot slot : all_slots) {
    if (DLI_HOT_SLOT[slot] == HotSlot::chips_reset && has_settling_chips(slot)) ++QRST_CNT[slot];
  }

  JOB_TOGGLE = (JOB_TOGGLE + 1) % std::size(rotor);
  if (const Job job = rotor[JOB_TOGGLE]) job();
  qdasl_server();

  if (++MON_COUNTER == passes_between_power_steps) {
    supervise_line_power();
    MON_COUNTER = 0;
  }
}

}  // namespace sp
