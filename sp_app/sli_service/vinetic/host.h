// The chip's host registers, behind the card's SPI engine.
#pragma once

#include "os/mutex.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/core/numbers.h"
#include "sp_app/sli_service/vinetic/commands.h"

namespace sp::vxt {

enum class Register : uint8_t {
  HOST_CFG = 0x06,
  IEN1 = 0x08,
  IEN2 = 0x0A,
  HOST_INT1 = 0x10,
  HOST_INT2 = 0x12,
  command_mailbox = 0x14,
  event_mailbox = 0x16,
  command_status = 0x18,  // 16-bit words: high byte waiting in the outbox, low byte free in the inbox
  event_status = 0x1A,    // high byte: 16-bit words waiting
  mailbox_control = 0x1C,
};

constexpr size_t command_word_size = 2;
constexpr size_t register_size = 2;

constexpr uint16_t host_configured = 0x0002;  // in HOST_CFG

// Does nothing once it has succeeded: the mutex may be held by then.
Result init_vxt_mutex(Slot slot);

// The right to talk to a slot's chip. What takes one of these runs under its caller's hold; what takes a
// slot or a port holds the chip for just that call.
class [[nodiscard]] ChipLock {
 public:
  explicit ChipLock(Slot chip);

  const Slot slot;

 private:
  ClosedGate gate_;
  os::Lock lock_;
};

// Move a mailbox's bytes, in as many transfers as it takes. False when one fails; the slot's error word then
// stays set until the next bring-up.
bool VXT_SPI_Read(const ChipLock& chip, Register source, os::Bytes buffer);
bool VXT_SPI_Write(const ChipLock& chip, Register target, os::ConstBytes data);

// no_answer, with 0xFFFF as the value, when the chip stays silent or the transfer fails.
Result VXT_CRL_RegRead(const ChipLock& chip, Register source, uint16_t& value);
inline Result VXT_CRL_RegRead(Slot slot, Register source, uint16_t& value) {
  return VXT_CRL_RegRead(ChipLock(slot), source, value);
}

// Gives the slot's error word, so an earlier failure counts too.
Result VXT_CRL_RegWrite(Slot slot, Register target, uint16_t value);

}  // namespace sp::vxt
