#include "sp_app/dli/qdasl/bring_up.h"

#include "sp_app/core/delays.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/qdasl/busy_indication.h"
#include "sp_app/dli/qdasl/line_state.h"
#include "sp_app/dli/qdasl/registers.h"
#include "sp_app/dli/qdasl/repair_scheduler.h"

namespace sp {
namespace {

constexpr uint8_t group_setting = 0xC0;
constexpr uint16_t card_settle_ms = 10;
constexpr uint16_t second_group_register = 0xBF;
constexpr uint8_t checks_to_trust = 11;

struct SlotRegister {
  QdaslRegister which;
  uint8_t TimeSlots::*value;
  const char* name;
  const char* hybrid_name;
  const char* hybrid_gap;

  bool is_b2() const { return value == &TimeSlots::b2; }
};

// In the order in which the chip wants them.
constexpr SlotRegister slot_registers[] = {
    {QdaslRegister::TSXD, &TimeSlots::d, "TSXD", "TSXD", "  "},
    {QdaslRegister::TSX1B, &TimeSlots::b1, "TSX1B", "TSX1B", "\t"},
    {QdaslRegister::TSR1B, &TimeSlots::b1, "TSR1B", "TSR1B", " "},
    {QdaslRegister::TSX2B, &TimeSlots::b2, "TSX2B", "", ""},
    {QdaslRegister::TSR2B, &TimeSlots::b2, "TSR2B", "", ""},
    {QdaslRegister::TSRD, &TimeSlots::d, "TSR1D", "TSRD", " "},
};

// What differs between the cards when their lines are programmed.
struct Procedure {
  const char* card_name;
  Pace pace;
  bool hybrid = false;  // B2 is not verified
  bool always_tells_failure = false;
  bool one_line = false;  // the others, and the MP's busy marks, stay as they are
};

constexpr Procedure dli16_procedure{.card_name = "16DLI", .pace = Pace::unhurried};
constexpr Procedure dli8_procedure{.card_name = "8DLI", .pace = Pace::brisk, .always_tells_failure = true};
constexpr Procedure hybrid_procedure{.card_name = "8HYB", .pace = Pace::brisk, .hybrid = true};
constexpr Procedure module_procedure{.card_name = "DLM", .pace = Pace::unhurried};
constexpr Procedure repair_procedure{.card_name = "DGP", .pace = Pace::brisk, .one_line = true};

void pause(Pace pace) {
  if (pace == Pace::unhurried) delay_msec_wa(1);
}

bool load_time_slots(const QdaslLine& line, const Procedure& procedure) {
  const TimeSlots slots = time_slots_of(line.link());
  bool held = true;
  for (const SlotRegister& entry : slot_registers) {
    const uint8_t value = slots.*entry.value;
    line.write(entry.which, value);
    delay_msec_wa(1);
    if (procedure.hybrid && entry.is_b2()) continue;

    const uint8_t found = line.read_back(entry.which);
    held &= found == value;
    if (TRACE_DGP_00) {
      rtl_printf("\n%s CH: %04x WRITE: 0x%02x%sREAD: 0x%02x",
                 procedure.hybrid ? entry.hybrid_name : entry.name, line.link().position(), value,
                 procedure.hybrid ? entry.hybrid_gap : "  ", found);
    }
    pause(procedure.pace);
  }
  return held;
}

void start_uart(const QdaslLine& line, const Procedure& procedure) {
  for (const uint8_t bits : {uart_control::standby, uart_control::reset, uart_control::standby})
    line.control_uart(bits);
  const Slot slot = line.link().slot();
  if (is_digital_card(cardtb[slot])) procedure.one_line ? show_busy_marks(slot) : show_all_idle(slot);

  SLOT_READ(line.uart_control());
  for (const uint8_t requests :
       {block_register::receive_requests, block_register::transmit_requests, block_register::status_requests})
    SLOT_READ(line.block(requests));
}

void activate(const QdaslLine& line) {
  delay_msec_wa(1);
  line.write(QdaslRegister::LCTR, default_CTRL);
  delay_msec_wa(1);
  const uint8_t status = line.read_status(Pace::brisk);
  if (TRACE_DGP_00) rtl_printf("\r\nCTRL  READ: %02x ", status);
  delay_msec_wa(1);
}

// False when a register did not keep its value. The line is switched on all the same.
bool program(const QdaslLine& line, const Procedure& procedure) {
  line.select(procedure.pace == Pace::unhurried ? slow_select_ms : quick_select_ms);
  line.write(QdaslRegister::LCTR, line_control::idle);
  delay_msec_wa(1);
  const bool passed = load_time_slots(line, procedure);

  line.write(QdaslRegister::LCTR, default_CTRL);
  PrevCTRLdata[line.link()] = default_CTRL;
  pause(procedure.pace);
  start_uart(line, procedure);
  activate(line);

  QdaslResetPort[line.link()] = false;
  end_repair(line.link());
  qdasl_init_result[line.link()] = passed ? InitResult::passed : InitResult::failed;
  return passed;
}

void program_all(Module module, Range<Link> links, const Procedure& procedure) {
  const Slot slot = module.slot();
  const ChipAccess access(slot);
  SLOT_WRITE(QdaslLine(*links).block(block_register::group), group_setting);
  delay_msec_wa(card_settle_ms);
  if (cardtb[slot] == CardType::dli16) SLOT_WRITE(slot, second_group_register, group_setting);

  for (const Link link : links) {
    DLI_INIT_FAIL[module] = !program(QdaslLine(link), procedure);
    if (DLI_INIT_FAIL[module] && (TRACE_DGP_00 || procedure.always_tells_failure))
      rtl_printf("\r\nSLOT(%d) %s CARD %04x PORT INITIAL FAIL", slot.value, procedure.card_name, link.value);
  }
}

void start_lines(Module module, Range<Link> links, const Procedure& procedure) {
  program_all(module, links, procedure);
  rtl_sleep(milliseconds(card_settle_ms));
}

void start_card(Slot slot, const Procedure& procedure) {
  start_lines(Module(slot, 0), links_of(slot), procedure);
}

// The analog half of this card has no bring-up of its own.
void clear_station_registers(Slot slot) {
  constexpr uint16_t spacing = 4;
  constexpr uint16_t time_switch_registers = 0x40;
  for (unsigned station = 0; station < traits(CardType::hybrid_slc).stations; ++station) {
    SLOT_WRITE(slot, station * spacing, 0);
    SLOT_WRITE(slot, time_switch_registers + station * spacing, 0);
  }
}

bool holds_time_slots(Link link) {
  const QdaslLine line(link);
  const TimeSlots slots = time_slots_of(link);
  bool held = true;
  line.select(quick_select_ms);
  for (const SlotRegister& entry : slot_registers) {
    if (entry.is_b2() && !has_two_terminals(link)) continue;
    if (&entry != slot_registers) delay_msec_wa(1);
    held &= line.read_back(entry.which) == slots.*entry.value;
  }
  return held;
}

// Only marks a line that has lost a register; the scheduler repairs it.
void check_registers(const LineUnit& unit) {
  const ChipAccess access(unit.module.slot());
  for (const Link link : unit.links) {
    if (qdasl_ok_cnt[link] >= checks_to_trust) continue;
    if (holds_time_slots(link)) {
      ++qdasl_ok_cnt[link];
    } else {
      qdasl_init_result[link] = InitResult::failed;
      qdasl_ok_cnt[link] = 0;
    }
  }
}

}  // namespace

void init_dli16(Slot slot) {
  rtl_printf("\n[SYS]16DLI INITIAL SLOT[%02X] ", slot.value);
  start_card(slot, dli16_procedure);
}

void init_dli(Slot slot) { start_card(slot, dli8_procedure); }

void init_hli_16(Slot slot) {
  const CardType type = cardtb[slot];
  if (type == CardType::hybrid_slc) clear_station_registers(slot);
  init_id(ports_of(slot, traits(type).stations + traits(type).digital_lines), type);
  start_card(slot, hybrid_procedure);
}

void init_dlm(Module module) {
  rtl_printf("\n[SYS] DLM INITIAL SLOT[%02X] LOC[%02X]", module.slot().value, module.place());
  start_lines(module, links_of(module), module_procedure);
}

void bring_up(const LineUnit& unit) {
  const Slot slot = unit.module.slot();
  if (cardtb[slot] == CardType::dli16) return init_dli16(slot);
  if (cardtb[slot] == CardType::dli8) return init_dli(slot);
  is_hybrid(cardtb[slot]) ? init_hli_16(slot) : init_dlm(unit.module);
}

void init_dli16_port(Link link) {
  if (!has_line_chip(link)) return;
  const Slot slot = link.slot();
  const ChipAccess access(slot);
  const QdaslLine first(is_universal(slot) ? link : link_at(slot, 0));
  SLOT_WRITE(first.block(block_register::group), group_setting);
  delay_msec_wa(1);
  if (cardtb[slot] == CardType::dli16 || is_board_dlm(slot))
    SLOT_WRITE(slot, second_group_register, group_setting);

  if (!program(QdaslLine(link).with_card_numbers(), repair_procedure) && TRACE_DGP_00)
    rtl_printf("\r\nSLOT(%d) %s %04x PORT REINITIAL FAIL", slot.value, repair_procedure.card_name,
               link.value);
}

void Check_DLI_initial(Slot slot) { for_each_running_unit(slot, check_registers); }

}  // namespace sp
