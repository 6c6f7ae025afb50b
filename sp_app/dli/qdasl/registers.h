// The registers of the digital cards and modules. Each has one block of them for every eight lines: a UART
// for each line, the request bits, and the ports through which the QDASL chips of four lines are reached.
#pragma once

#include "os/mutex.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/dli/numbering.h"

namespace sp {

constexpr unsigned lines_per_chip = 4;
constexpr unsigned lines_per_block = 8;

// From the start of a block.
namespace block_register {
constexpr uint8_t receive_requests = 0x03;  // a bit for each line
constexpr uint8_t transmit_requests = 0x07;
constexpr uint8_t status_requests = 0x0B;  // a bit for each chip
constexpr uint8_t chip_select = 0x13;
constexpr uint8_t number = 0x17;
constexpr uint8_t data = 0x1B;
constexpr uint8_t group = 0x1F;
}  // namespace block_register

// A chip register's number for line 0 of the chip. The number after it reads it.
enum class QdaslRegister : uint8_t {
  TSXD = 0x00,
  TSX1B = 0x02,
  TSX2B = 0x04,
  TSRD = 0x06,
  TSR1B = 0x08,
  TSR2B = 0x0A,
  LCTR = 0x0E,
};

constexpr uint8_t line_status_number = 0xFF;  // two bits for each line of the chip

namespace line_control {
constexpr uint8_t idle = 0x00;
constexpr uint8_t deactivated = 0x03;
constexpr uint8_t loop_back = 0x05;
}  // namespace line_control
constexpr uint8_t default_CTRL = 0x84;  // an active line

// Written together with the line's rate bits.
namespace uart_control {
constexpr uint8_t off = 0x00;
constexpr uint8_t standby = 0x01;
constexpr uint8_t on = 0x03;  // with the transmit interrupt
constexpr uint8_t reset = 0x80;
}  // namespace uart_control

namespace uart_status {
constexpr uint8_t empty = 0x01;
constexpr uint8_t overrun = 0x02;
constexpr uint8_t parity_error = 0x10;
}  // namespace uart_status

// How long a chip is given after it is selected.
constexpr uint16_t slow_select_ms = 5;
constexpr uint16_t quick_select_ms = 1;

// Whether a millisecond is left between accesses that do not strictly need it.
enum class Pace : bool { brisk, unhurried };

// What a line's time-slot registers hold, for both directions alike.
struct TimeSlots {
  uint8_t d;
  uint8_t b1;
  uint8_t b2;
};

TimeSlots time_slots_at(Slot slot, unsigned index);
TimeSlots time_slots_of(Link link);

PhysicalAddress module_base(Module module);

bool has_line_chip(Link link);

// Chip select and register number are state of the card, so a thread owns the card for a whole sequence.
// The gate keeps the line-status interrupt out, and the lock the other threads.
class [[nodiscard]] ChipAccess {
 public:
  explicit ChipAccess(Slot slot);

 private:
  ClosedGate gate_;
  os::Lock lock_;
};

// One line's share of the registers. All but the addresses is for threads only.
class QdaslLine {
 public:
  explicit QdaslLine(Link link);

  // A module's chip answers to the numbers of both chips of a card's block.
  QdaslLine with_card_numbers() const;

  Link link() const { return link_; }
  PhysicalAddress block(uint8_t offset) const { return block_ + offset; }
  PhysicalAddress uart_data() const { return block_ + 4 * line_; }
  PhysicalAddress uart_control() const { return uart_data() + 1; }  // reads as the status
  uint8_t chip_select() const { return 1 + line_ / lines_per_chip; }

  void control_uart(uint8_t bits, unsigned times = 1) const;

  // These need a ChipAccess, and the chip selected first.
  void select(uint16_t settle_ms) const;
  void write(QdaslRegister which, uint8_t value) const;
  void write_number(uint8_t number, uint8_t value) const;
  uint8_t read(QdaslRegister which, uint8_t filler) const;
  uint8_t read_back(QdaslRegister which) const;
  uint8_t read_status(Pace pace) const;

 private:
  uint8_t number_of(QdaslRegister which) const;
  uint8_t exchange(uint8_t number, uint8_t filler, Pace pace) const;

  Link link_;
  PhysicalAddress block_;
  uint8_t line_;            // within the block
  uint8_t d_channel_line_;  // for the numbers of TSXD and TSRD
};

}  // namespace sp
