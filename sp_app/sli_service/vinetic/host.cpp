/*
 * Carries register and mailbox traffic to the chip through the card's SPI engine. A caller holds
 * the slot's ChipLock first; the read and write calls then take the bus mutex, cut the data into
 * pieces that fit the engine, and run one transfer for each. A failed transfer marks the slot
 * record, which is how register writes report it. The slot's mutex has to be initialised before
 * its first ChipLock.
 */
#include "sp_app/sli_service/vinetic/host.h"

#include "sp_app/core/bus.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

namespace engine {
constexpr uint16_t buffer = 0x100;
constexpr uint16_t length = 0x180;  // writing it starts the transfer
constexpr uint16_t prepare = 0x181;
constexpr uint16_t direction = 0x182;
constexpr uint16_t status = 0x183;

constexpr uint8_t to_host = 0xFF;
constexpr uint8_t to_chip = 0x00;
constexpr uint8_t complete = 0x01;
constexpr unsigned status_polls = 701;
}  // namespace engine

constexpr uint8_t read_command = 0xBE;
constexpr uint8_t write_command = 0x7E;
constexpr size_t longest_transfer = 64;

// Taken as no answer, so a register that really holds this value cannot be told from a silent
// chip.
constexpr uint16_t silence = 0xFFFF;
constexpr unsigned register_reads = 101;

constinit PerSlot<RtMutex> rt_mutex_vxt;
constinit PerSlot<bool> mutex_ready;
// The command word shares these 64 bytes, which leaves 62 for data in each write.
constinit std::array<uint8_t, longest_transfer> pSpiBuf{};  // belongs to whoever holds the bus

// The engine works the chip select itself.
void VXT_SPI_CS_SET(Slot /*slot*/, uint8_t /*level*/) {}

bool await_completion(Slot slot) {
  // The limit is a number of reads, not a time, as nothing waits between them.
  for (unsigned poll = 0; poll < engine::status_polls; ++poll) {
    if (UNPROT_SLOT_READ(SLOT2ADDR[slot] + engine::status) & engine::complete) return true;
  }
  rtl_printf("\r\nSLOT %02d Busy Check Timeout!", slot.value);
  return false;
}

// `out` is the command word, and the data too unless `in` is to be filled.
bool VXT_spi_ll_read_write(Slot slot, os::ConstBytes out, os::Bytes in) {
  const bool reading = !in.empty();
  if (out.size() < command_word_size) {
    rtl_printf("\r\nSPI Error. write_len is %d.", static_cast<int>(out.size()));
    return false;
  }
  if (out.size() > command_word_size && reading) {
    rtl_printf("\r\nSPI Error. write/read can not be done simultaneously.");
    return false;
  }

  const PhysicalAddress card = SLOT2ADDR[slot];
  UNPROT_SLOT_WRITE(card + engine::prepare, 0xFF);
  UNPROT_SLOT_WRITE(card + engine::direction, reading ? engine::to_host : engine::to_chip);
  // Everything has to be in place before the length is written. The length leaves out the command
  // word: 64 bytes out count as 62.
  for (size_t n = 0; n < out.size(); ++n) UNPROT_SLOT_WRITE(card + engine::buffer + n, out[n]);
  UNPROT_SLOT_WRITE(card + engine::length, reading ? in.size() : out.size() - command_word_size);
  if (!await_completion(slot)) return false;

  // The answer is read from the start of the same buffer that took the command.
  for (size_t n = 0; n < in.size(); ++n) in[n] = UNPROT_SLOT_READ(card + engine::buffer + n);
  trace_transfer(slot, out, in);
  return true;
}

// Both directions pass through here, so any failure, a refused length included, reaches the slot's
// error word.
bool transfer(Slot slot, os::ConstBytes out, os::Bytes in = {}) {
  VXT_SPI_CS_SET(slot, 0x00);
  const bool done = VXT_spi_ll_read_write(slot, out, in);
  VXT_SPI_CS_SET(slot, 0xFF);
  if (!done) vxt_chipinfo[slot].error = Result::link_failed;
  return done;
}

}  // namespace

Result init_vxt_mutex(Slot slot) {
  // A failed try leaves the flag false, so the next call tries again.
  if (!mutex_ready[slot]) mutex_ready[slot] = rtl_mutex_init(rt_mutex_vxt[slot]) == 0;
  if (mutex_ready[slot]) return Result::ok;
  rtl_printf("\r\n[VXY] SLOT:0x%02X VXT MUTEX INIT ERROR.", slot.value);
  return Result::mutex_failed;
}

// The members' order in the class matters: the gate closes before the mutex is taken, and opens
// after it is released.
ChipLock::ChipLock(Slot chip) : slot(chip), lock_(rt_mutex_vxt[chip]) {}

bool VXT_SPI_Read(const ChipLock& chip, Register source, os::Bytes buffer) {
  const std::array<uint8_t, command_word_size> command{read_command, os::raw(source)};
  const os::Lock bus(os::SharedMutex::bus_bridge);
  // Each piece repeats the command: 130 bytes go as 64, 64 and 2. The bus stays held throughout,
  // and an empty buffer succeeds without a transfer.
  for (size_t at = 0; at < buffer.size(); at += longest_transfer) {
    if (!transfer(chip.slot, command, os::slice(buffer, at, longest_transfer))) return false;
  }
  return true;
}

bool VXT_SPI_Write(const ChipLock& chip, Register target, os::ConstBytes data) {
  const os::Lock bus(os::SharedMutex::bus_bridge);
  // Written only under the bus mutex, as all slots share the buffer. The data goes in behind these
  // two bytes, so they serve every piece.
  pSpiBuf[0] = write_command;
  pSpiBuf[1] = os::raw(target);
  while (!data.empty()) {
    const size_t count = os::put_bytes(pSpiBuf, command_word_size, data);
    if (!transfer(chip.slot, std::span(pSpiBuf).first(command_word_size + count))) return false;
    data = data.subspan(count);
  }
  return true;
}

Result VXT_CRL_RegRead(const ChipLock& chip, Register source, uint16_t& value) {
  value = silence;
  std::array<uint8_t, register_size> bytes{};
  // Silence is read again, up to 101 times, but a failed transfer ends the loop at once, with
  // value still 0xFFFF.
  for (unsigned read = 0; read < register_reads && VXT_SPI_Read(chip, source, bytes); ++read) {
    value = os::get_be16(bytes, 0);
    if (value != silence) return Result::ok;
  }
  rtl_printf("\r\nVXT SLOT %d ERROR: SPI Read problem", chip.slot.value);
  return Result::no_answer;
}

Result VXT_CRL_RegWrite(Slot slot, Register target, uint16_t value) {
  const std::array<uint8_t, register_size> bytes{os::high_byte(value), os::low_byte(value)};
  // The returned bool can be ignored, as a failure is already in the error word. The chip is
  // released at the end of this statement.
  VXT_SPI_Write(ChipLock(slot), target, bytes);
  return vxt_chipinfo[slot].error;
}

}  // namespace sp::vxt
