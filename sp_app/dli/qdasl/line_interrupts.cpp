#include "sp_app/dli/qdasl/line_interrupts.h"

#include "sp_app/core/delays.h"
#include "sp_app/core/marks.h"
#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/qdasl/line_state.h"
#include "sp_app/dli/qdasl/registers.h"

namespace sp {
namespace {

constexpr unsigned bytes_per_visit = 3;
constexpr uint16_t status_read_usec = 50;
constexpr unsigned control_writes = 3;
constexpr uint8_t chip_status_bits = line_status::in_sync | line_status::signal;

PerLink<bool> DASL_INT_IN_SRV;  // by the first line of a chip

void rx16_int(Link link) {
  const QdaslLine line(link);
  const bool traced = DGP_RX_DATA && DGP_RX_DATA_NO == link;
  for (unsigned attempt = 0; attempt < bytes_per_visit; ++attempt) {
    const os::Bits status{UNPROT_SLOT_READ(line.uart_control())};
    if (traced) rtl_printf("\nS:%02X ", status.value);
    if (attempt == 0 && status.has(uart_status::overrun)) ++dli_error[link.value].rx_full;

    const bool damaged = status.has(uart_status::parity_error);
    if (damaged) ++dli_error[link.value].parity;
    if (!status.has(uart_status::empty)) {
      // Read even when the ring is full, or the UART would go on asking.
      const uint8_t byte = UNPROT_SLOT_READ(line.uart_data());
      if (!damaged) dgp_rxq[link].push(byte);
      if (traced) rtl_printf(" %c:%02X ", damaged ? 'E' : 'R', byte);
    } else if (!damaged) {
      return;
    }
    dgp_status[link].set(line_status::received);
  }
}

// The UART follows the line's signal.
void take_line_status(Link link, uint8_t bits) {
  os::Bits& status = dgp_status[link];
  status.clear(chip_status_bits);
  status.set(bits & chip_status_bits);
  if (status.has(line_status::recovering) || status.has_all(line_status::signal | line_status::up)) return;

  const bool signal = status.has(line_status::signal);
  const uint8_t control = dli_baud[link] | (signal ? uart_control::on : uart_control::standby);
  for (unsigned i = 0; i < control_writes; ++i) UNPROT_SLOT_WRITE(QdaslLine(link).uart_control(), control);
  status.assign(line_status::up, signal);
}

void qdasl_int(Link first) {
  if (DASL_INT_IN_SRV[first]) return;
  DASL_INT_IN_SRV[first] = true;

  const QdaslLine chip(first);
  UNPROT_SLOT_WRITE(chip.block(block_register::chip_select), chip.chip_select());
  UNPROT_SLOT_WRITE(chip.block(block_register::number), line_status_number);
  UNPROT_SLOT_WRITE(chip.block(block_register::data), PrevCTRLdata[first]);
  delay_usec(status_read_usec);
  UNPROT_SLOT_READ(chip.block(block_register::number));
  const uint8_t status = UNPROT_SLOT_READ(chip.block(block_register::data));
  for (unsigned line = 0; line < lines_per_chip; ++line) take_line_status(first + line, status >> 2 * line);

  DASL_INT_IN_SRV[first] = false;
}

// Each block has a request register, with one bit for every `lines_per_bit` lines.
void serve_requests(Range<Link> links, uint8_t request_register, unsigned lines_per_bit,
                    void (*serve)(Link)) {
  for (Link first = *links; links.contains(first); first = first + lines_per_block) {
    const uint8_t requests = UNPROT_SLOT_READ(QdaslLine(first).block(request_register));
    for (unsigned bit = 0; bit < lines_per_block / lines_per_bit; ++bit) {
      const Link link = first + bit * lines_per_bit;
      if (requests >> bit & 1 && links.contains(link)) serve(link);
    }
  }
}

}  // namespace

void serve_receive_requests(Range<Link> links) {
  serve_requests(links, block_register::receive_requests, 1, rx16_int);
}

void serve_status_requests(Range<Link> links) {
  serve_requests(links, block_register::status_requests, lines_per_chip, qdasl_int);
}

void ini_dgpoll() {
  for (const Slot slot : all_slots) {
    if (has_digital_lines(slot)) dli_int_mask(slot);
  }
  PHY_MEMORY_READ(board_register::ints_status);
  PHY_MEMORY_READ(board_register::intd_status);
}

}  // namespace sp
