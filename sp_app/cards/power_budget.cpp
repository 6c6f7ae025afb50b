/*
 * Shares the supply's 159 units among the slots and switches off phone cards whose measured load
 * passes 16. A card applies first, is admitted by power_on_control when its turn comes, and may
 * then be fed when power_control works out the whole share again from nothing. The slots' state is
 * kept in budget between passes. A new share is worked out only on request, and the MP hears of it
 * when it differs from the last one.
 */
#include "sp_app/cards/power_budget.h"

#include "sp_app/core/card_tables.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/report.h"
#include "sp_app/dli/dli.h"

namespace sp {
namespace {

// One unit feeds one line.
constexpr unsigned supply_units = 159;
constexpr uint8_t highest_phone_load = 16;

// In 100 ms ticks since the last admission.
constexpr uint8_t admission_gap = 5;
constexpr uint8_t load_settling_time = 8;

// How a card that does not fit whole can be fed in part.
enum class Split : uint8_t { never, by_station, by_pair };

struct SlotBudget {
  bool POWER_SLOT_ON;  // activated, and waiting for its turn
  bool POWER_SLOT_MP;  // admitted
  uint8_t POWER_SLOT_LVL;
  Split POWER_STN_SLOT;

  uint8_t DLI_PWR_SUM;  // the phones' load now,
  uint8_t DLI_PRE_SUM;  // when it was last taken into account,
  uint8_t DLI_OFF_SUM;  // and when the slot was switched off for it
  bool DLI_SLOT_OFF;

  bool POWER_SLOT_PRE;  // as last reported
  bool SLOT_PSU_PRE;
};

struct PartlyPowered {
  Slot slot;
  uint8_t stations;
};

constinit PerSlot<SlotBudget> budget{};
constinit std::optional<PartlyPowered> POWER_CNTL_SLOT1;
bool POWER_STATUS_MSG = false;

bool is_overload(uint8_t load) { return load > highest_phone_load; }

bool has_phone_card(Slot slot) { return has_digital_lines(slot) && !is_board_dlm(slot); }

// The SLC cards and the daughter board stay outside the budget.
bool needs_admission(Slot slot) {
  return is_digital_card(cardtb[slot]) || has_module(slot, module_kind::line_powered) ||
         is_one_of(traits(cardtb[slot]).family, StationFamily::slac, StationFamily::vinetic);
}

// A dli8 pays two units for each digital line, in keeping with Split::by_pair, which counts its
// positions in twos.
uint8_t units_of(CardType type) {
  if (type == CardType::dli8) return 2 * traits(type).digital_lines;
  return traits(type).stations + traits(type).digital_lines;
}

void switch_off_overloads() {
  for (const Slot slot : card_slots) {
    if (!has_phone_card(slot)) continue;
    SlotBudget& entry = budget[slot];
    entry.DLI_PWR_SUM = check_dli_pwr_sum(slot);
    if (!is_overload(entry.DLI_PWR_SUM)) continue;
    power_slot_control(slot, false);
    // Stays set until forgive_overload or a fresh start clears it; a load that falls back to 16 or
    // less does not clear it.
    entry.DLI_SLOT_OFF = true;
    entry.DLI_OFF_SUM = entry.DLI_PRE_SUM;
  }
}

// Takes up at most one change: a slot whose turn has come, or a load that has grown.
void power_on_control() {
  for (const Slot slot : all_slots) {
    if (!needs_admission(slot) || !LP_CARD_STS[slot]) continue;
    SlotBudget& entry = budget[slot];
    // Of several applicants the first in slot order goes in, and clearing the count makes the next
    // one wait: two cards that apply together enter at least five ticks, or 500 ms, apart. Since
    // the count wraps from 255 to 0, an applicant can also meet a fresh wait though no slot has
    // entered lately.
    if (entry.POWER_SLOT_ON && POWER_ON_CNT >= admission_gap) {
      entry.POWER_SLOT_MP = true;
      entry.POWER_SLOT_ON = false;
      POWER_ON_CNT = 0;
      return request_power_budget();
    }
    if (!entry.DLI_SLOT_OFF && entry.DLI_PWR_SUM != entry.DLI_PRE_SUM && is_overload(entry.DLI_PWR_SUM) &&
        POWER_ON_CNT >= load_settling_time) {
      entry.DLI_PRE_SUM = entry.DLI_PWR_SUM;
      POWER_STATUS_MSG = true;
      return request_power_budget();
    }
  }
}

void init_power_var() {
  POWER_SLOT = {};
  POWER_CNTL_SLOT1.reset();
}

void power_slot_check(Slot slot) {
  SlotBudget& entry = budget[slot];
  entry.POWER_SLOT_LVL = units_of(cardtb[slot]);
  entry.POWER_STN_SLOT = cardtb[slot] == CardType::dli8 ? Split::by_pair : Split::by_station;
  // A universal card pays for its modules on top of its own units. It keeps its admission even at
  // 0 units, while another card or an empty slot at 0 loses it and has to be admitted anew.
  if (is_universal(slot)) {
    for (const Module module : modules_of(slot)) entry.POWER_SLOT_LVL += units_of(unicardtb[module]);
  } else if (entry.POWER_SLOT_LVL == 0) {
    entry.POWER_STN_SLOT = Split::never;
    entry.POWER_SLOT_MP = false;
  }
}

// A measured overload counts in place of the card's nominal level.
void power_recheck(Slot slot) {
  SlotBudget& entry = budget[slot];
  uint8_t load = entry.DLI_OFF_SUM;
  if (has_phone_card(slot)) {
    if (!is_overload(entry.DLI_PRE_SUM)) return;
    if (is_overload(entry.DLI_PWR_SUM)) load = entry.DLI_PWR_SUM;
    if (entry.DLI_SLOT_OFF) load = entry.DLI_PRE_SUM;
  }
  // A load of 16 or less leaves the level that power_slot_check has just set, so that function has
  // to run first.
  if (is_overload(load)) entry.POWER_SLOT_LVL = load;
}

void power_in_part(Slot slot, uint8_t units) {
  const SlotBudget& entry = budget[slot];
  // Kept for LP_PWR_sts_msg, which reports these units in place of the card's full level.
  POWER_CNTL_SLOT1 = PartlyPowered{slot, units};
  for (const HwPort port : ports_of(slot, entry.POWER_SLOT_LVL % HwPort::per_slot)) {
    const unsigned position = port.position();
    SNO2PWRNO[port] =
        entry.POWER_STN_SLOT == Split::by_pair ? position % 2 == 0 && position / 2 < units : position < units;
  }
}

void power_slot_enable() {
  unsigned units_left = supply_units;
  for (const Slot slot : all_slots) {
    const SlotBudget& entry = budget[slot];
    const bool fits = entry.POWER_SLOT_LVL <= units_left;
    if (!entry.POWER_SLOT_MP || (!fits && entry.POWER_STN_SLOT == Split::never)) continue;

    power_slot_control(slot, true);
    // The first card that does not fit takes what is left and ends the round, even if a smaller
    // card further on would fit. With nine cards of 16 units served, 159 - 144 leaves 15, and a
    // tenth such card is fed in part. Order of admission plays no role, so a new card in an early
    // slot can take units from a later one.
    if (!fits) return power_in_part(slot, units_left);
    units_left -= entry.POWER_SLOT_LVL;
    for (const HwPort port : ports_of(slot)) SNO2PWRNO[port] = true;
  }
}

void power_control() {
  init_power_var();
  for (const Slot slot : all_slots) {
    power_slot_check(slot);
    power_recheck(slot);
  }
  power_slot_enable();

  for (const Slot slot : all_slots) {
    SlotBudget& entry = budget[slot];
    POWER_STATUS_MSG |= entry.POWER_SLOT_PRE != POWER_SLOT[slot] || entry.SLOT_PSU_PRE != SLOT_PSU[slot];
    entry.POWER_SLOT_PRE = POWER_SLOT[slot];
    entry.SLOT_PSU_PRE = SLOT_PSU[slot];
  }
}

}  // namespace

void mp_slot_power_initial() {
  MP_POWER_CONTROL = false;
  MP_POWER_SLOT = {};
  budget = {};
}

void apply_for_power(Slot slot) {
  budget[slot].POWER_SLOT_ON = true;
  request_power_budget();
}

void forgive_overload(Slot slot) {
  SlotBudget& entry = budget[slot];
  entry.DLI_PWR_SUM = entry.DLI_OFF_SUM = 0;
  entry.DLI_SLOT_OFF = false;
}

void withdraw_from_budget(Slot slot) {
  budget[slot].POWER_SLOT_MP = false;
  budget[slot].DLI_PRE_SUM = 0;
  // Cleared at once and not left to the next computation, which may be held up while
  // MP_POWER_CONTROL is set.
  POWER_SLOT[slot] = false;
  request_power_budget();
}

void supervise_line_power() {
  switch_off_overloads();
  power_on_control();
  if (MP_POWER_CONTROL || SP_POWER_CONTROL) return;

  // Marked first, so that a request which the 50 ms thread makes meanwhile is not lost.
  SP_POWER_CONTROL = true;
  power_control();
  if (POWER_STATUS_MSG) LP_PWR_sts_msg(CUR_LPNO);
  POWER_STATUS_MSG = false;
}

void LP_PWR_sts_msg(uint8_t lp) {
  spmp_msg report = spmp_msg(Task::config, LPNO2SNO[lp], 30, ReportId::power_status).data({lp});
  for (const Slot slot : all_slots) {
    const bool in_part = POWER_CNTL_SLOT1 && POWER_CNTL_SLOT1->slot == slot;
    const uint8_t level = in_part ? POWER_CNTL_SLOT1->stations : budget[slot].POWER_SLOT_LVL;
    // The level sits above two low bits, so level 16 with SLOT_PSU at 1 is sent as 65. Levels
    // above 63 would lose their top bits in the byte.
    report.put(11 + slot.value, {os::low_byte(level << 2 | SLOT_PSU[slot])});
  }
  ipctx_regist(report);
}

}  // namespace sp
