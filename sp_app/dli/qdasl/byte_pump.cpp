// Moves the link's bytes to the UARTs, no faster than the line carries them: seven in 40 ms.
#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/line_units.h"
#include "sp_app/dli/qdasl/line_state.h"
#include "sp_app/dli/qdasl/registers.h"

namespace sp {
namespace {

// The byte leaves the ring first: while the write waits for the bus, the link layer may empty the ring.
bool send_byte(Link link, const char* trace_format) {
  const auto byte = dgp_txq[link].pop();
  if (!byte) return false;
  SLOT_WRITE(QdaslLine(link).uart_data(), *byte);
  if (DGP_TX_DATA && DGP_TX_DATA_NO == link) rtl_printf(trace_format, *byte);
  return true;
}

void pump(const LineUnit& unit) {
  for (const Link link : unit.links) {
    const bool sending = send_byte(link, "\n[Ut_Int] T:%X ");
    if (sending && TOGGLE_10M != 0) send_byte(link, "T%02X ");
    dgp_status[link].assign(line_status::transmitting, sending);
  }
}

}  // namespace

void dgp_tx_srv() {
  for (const Slot slot : all_slots) for_each_unit(slot, pump);
}

}  // namespace sp
