// A chip's 16-bit host registers, reached through the card's SPI engine.
//
// The order of locks: a line's channel lock, the interrupt gate, its chip's command lock, the bus bridge.
#pragma once

#include "os/mutex.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/sli_service/duslic/chip.h"

namespace sp::dxt {

enum class Register : uint8_t {
  configuration = 6,
  interrupt_enable = 8,
  error_enable = 10,
  interrupt_status = 16,
  mailbox_errors = 18,
  command_mailbox = 20,
  event_mailbox = 22,
  command_levels = 24,  // in words: free in the inbox (low byte), waiting in the outbox (high byte)
  event_level = 26,     // words waiting (high byte)
  mailbox_control = 28,
  boot = 32,  // the first of sixteen status registers
  patch_sum = 34,
  firmware_state = 36,
  patch_status = 42,
};

constexpr uint16_t controller_reset = 0x0080;  // in Register::configuration
constexpr uint16_t no_answer = 0xFFFF;         // what every register of a dead chip reads

Status init_dxt_mutex(Line line);
bool has_mutexes(Line line);

// Held while a line's cached commands are read, changed and sent.
RtMutex& channel_lock(Line line);

// Keeps the event service and the other threads away from a chip.
class [[nodiscard]] ChipOwner {
 public:
  explicit ChipOwner(Chip chip);

 private:
  ClosedGate gate_;
  os::Lock command_lock_;
};

// For the event service, and for a ChipOwner.
void dxt_read_spi(Chip chip, Register from, Words words);
void dxt_write_spi(Chip chip, Register to, ConstWords words);
uint16_t irq_read_register(Chip chip, Register from);
void irq_write_register(Chip chip, Register to, uint16_t value);

// For a thread that does not own the chip.
uint16_t read_register(Chip chip, Register from);
void write_register(Chip chip, Register to, uint16_t value);

// Packs bytes so that they reach the chip in order, and gives the words used. An odd last byte leaves the
// low half of its word as it was.
Words DXT_cpb2w(Words words, os::ConstBytes bytes);

}  // namespace sp::dxt
