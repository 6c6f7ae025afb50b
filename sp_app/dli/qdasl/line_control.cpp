#include "sp_app/dli/qdasl/line_control.h"

#include "sp_app/core/delays.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/line_units.h"
#include "sp_app/dli/qdasl/line_state.h"
#include "sp_app/dli/qdasl/registers.h"

namespace sp {
namespace {

constexpr uint8_t chip_reset_number = 0xF0;
constexpr uint8_t chip_reset_value = 0x80;

// Gives the chip's line status.
uint8_t switch_line(Link link, uint8_t control) {
  const ChipAccess access(link.slot());
  const QdaslLine line(link);
  line.select(slow_select_ms);
  line.write(QdaslRegister::LCTR, control);
  delay_msec_wa(1);
  return line.read_status(Pace::unhurried);
}

void print_switching(const char* what, Link link, uint8_t status) {
  rtl_printf("\n=== QDASL %s control ! ===\r\n", what);
  rtl_printf("Port No :%x\r\n", link.value);
  rtl_printf("Line Status reg  = %x\r\n", status);
}

void reset_chip(Link first) {
  const ChipAccess access(first.slot());
  const QdaslLine chip(first);
  chip.select(0);
  for (const Link link : Range(first, lines_per_chip)) {
    QdaslLine(link).write(QdaslRegister::LCTR, line_control::deactivated);
    delay_msec_wa(1);
  }
  chip.write_number(chip_reset_number, chip_reset_value);
  delay_msec_wa(1);
}

void reset_chips(Slot slot) {
  for_each_unit(slot, [](const LineUnit& unit) {
    for (const Link link : unit.links) {
      if (link.position() % lines_per_chip == 0) qdasl_chip_reset(link);
    }
  });
}

// Codec station cards have no chip to reset here, but take the same way through the restart.
bool settles_after_reset(Slot slot) {
  return has_digital_lines(slot) || is_universal(slot) ||
         is_one_of(traits(cardtb[slot]).family, StationFamily::slac, StationFamily::vinetic);
}

void reset_if_released(Slot slot) {
  if (DLI_HOT_SLOT[slot] != HotSlot::released || !settles_after_reset(slot)) return;
  reset_chips(slot);
  DLI_HOT_SLOT[slot] = HotSlot::chips_reset;
}

}  // namespace

void qdasl_reg_active(Link link) {
  if (!has_line_chip(link)) return;
  const uint8_t status = switch_line(link, default_CTRL);
  if (TRACE_DGP_00) print_switching("active", link, status);
}

void qdasl_reg_deactive(Link link) {
  if (has_line_chip(link)) print_switching("deactive", link, switch_line(link, line_control::deactivated));
}

void SP_TRAP_DASL(Link link, uint8_t control) {
  const ChipAccess access(link.slot());
  const QdaslLine line(link);
  line.select(0);
  line.write(QdaslRegister::LCTR, control);
  delay_int_loop2(1);
  PrevCTRLdata[link] = control;
}

void qdasl_chip_reset(Link link) {
  if (!has_line_chip(link)) return;
  reset_chip(Link(link.value - link.position() % lines_per_chip));
  if (!TRACE_DGP) return;
  rtl_printf("\n=== %sQDASL chip reset control ! ===", is_digital_card(cardtb[link.slot()]) ? "" : "DLM ");
  rtl_printf("Port No :%x\r\n", link.value);
}

void init_dli16_reset_qdasl() {
  for (const Slot slot : card_slots) reset_chips(slot);
  reset_chips(board_slot);
  rtl_printf("\n[SYS] KB40 DLI QDASL CHIP RESET");
}

void Qdasl_reset() {
  for (const Slot slot : card_slots) reset_if_released(slot);
  reset_if_released(board_slot);
}

}  // namespace sp
