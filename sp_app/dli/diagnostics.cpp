/*
 * Serves the console's requests on digital lines. Activation and deactivation are only flagged by
 * the console and carried out when serve_line_requests runs; the register dump and the loop-back
 * test work on the chips at once, under a ChipAccess for the slot.
 */
#include "sp_app/dli/diagnostics.h"

#include "sp_app/core/delays.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/qdasl/line_control.h"
#include "sp_app/dli/qdasl/registers.h"
#include "sp_app/dli/terminals.h"

namespace sp {
namespace {

void serve_request(bool& requested, uint8_t link, void (*operation)(Link)) {
  if (!requested) return;
  // The number is tested before a Link is made of it. A bad one is reported and its request
  // dropped too, so the message does not repeat.
  link < Link::count ? operation(Link(link)) : rtl_printf("\nError port number !");
  requested = false;
}

void qdasl_active() { serve_request(QDASL_ACT, QDASL_ACT_PORTNO, qdasl_reg_active); }
void qdasl_deactive() { serve_request(QDASL_DEACT, QDASL_DEACT_PORTNO, qdasl_reg_deactive); }

struct RegisterDump {
  uint8_t control, tsxd, tsx1b, tsr1b, tsx2b, tsr2b, tsrd, status;
};

RegisterDump read_registers(Link link) {
  using enum QdaslRegister;
  const TimeSlots filler = time_slots_at(link.slot(), link.position());
  const ChipAccess access(link.slot());
  const QdaslLine line(link);
  line.select(slow_select_ms);
  // The braces fill RegisterDump in member order, reading from left to right; change both lists
  // together.
  return {line.read(LCTR, 0),          line.read(TSXD, filler.d),        line.read(TSX1B, filler.b1),
          line.read(TSR1B, filler.b1), line.read(TSX2B, filler.b2),      line.read(TSR2B, filler.b2),
          line.read(TSRD, filler.d),   line.read_status(Pace::unhurried)};
}

}  // namespace

void ini_dgp_error_monitor() { dli_error = {}; }

void serve_line_requests() {
  qdasl_active();
  qdasl_deactive();
}

void read_qdasl_register(HwPort port) {
  // On a hybrid card the station's number is not its link's, so the link comes from the
  // attachment.
  const Link link = is_hybrid(cardtb[port.slot()]) ? attachment_of(port).link : Link(port.value);
  if (!is_digital_phone(port) || !has_line_chip(link))
    return rtl_printf("%04xPORT IS NO DLI LINE", port.value);

  // The chip access ends inside read_registers, before the slow printing starts.
  const RegisterDump dump = read_registers(link);
  rtl_printf("\n=== QDASL Status Read ! ===\r\n");
  rtl_printf("Port No :%04x\n", port.value);
  rtl_printf("Line Control reg = %02x\n", dump.control);
  rtl_printf("Tx Data CH reg   = %02x\n", dump.tsxd);
  rtl_printf("Tx 1B CH reg     = %02x\n", dump.tsx1b);
  rtl_printf("Tx 2B CH reg     = %02x\n", dump.tsx2b);
  rtl_printf("Rx Data CH reg   = %02x\n", dump.tsrd);
  rtl_printf("Rx 1B CH reg     = %02x\n", dump.tsr1b);
  rtl_printf("Rx 2B CH reg     = %02x\n", dump.tsr2b);
  rtl_printf("Line Status reg  = %02x\n", dump.status);
}

void DLI_LOOPBACK_MODE(Slot slot) {
  constexpr unsigned attempts = 3;
  const ChipAccess access(slot);
  for (const Link link : links_of(slot)) {
    const QdaslLine line(link);
    line.select(quick_select_ms);
    line.write(QdaslRegister::LCTR, line_control::loop_back);
    // The command is written once and read back up to three times. A line that never shows it
    // prints nothing, and the lines stay in their loop afterwards.
    for (unsigned attempt = 0; attempt < attempts; ++attempt) {
      if (line.read_back(QdaslRegister::LCTR) != line_control::loop_back) continue;
      rtl_printf("\nQDASL TEST GOOD");
      break;
    }
  }
}

}  // namespace sp
