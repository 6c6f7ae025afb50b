/*
 * Carries out codec commands as timed single-byte accesses to one register of a card. Everything
 * goes through put() and get(), which add the wait that the chip needs behind each byte; write(),
 * read() and the channel sequences are built on them. load() is for set-up: it writes, reads the
 * same register back and counts the differences, and its list form adds these counts up. Nothing
 * here takes a lock.
 */
#include "sp_app/sli_service/codec/codec.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/delays.h"

namespace sp {
namespace {

constexpr uint16_t latch_register = 0x1080;
constexpr uint16_t reset_time_ms = 5;

constexpr uint16_t DATA_BYTE_SLAC(uint16_t command_register) { return command_register + 1; }
// For example, clock is written with 0x46 and read back with 0x47.
constexpr uint8_t read_form(CodecCommand command) { return os::raw(command) + 1; }

}  // namespace

void trace_codec_command(uint8_t command, os::ConstBytes data) {
  rtl_printf("\ncommand: %x ", command);
  for (const uint8_t byte : data) rtl_printf(":%x ", byte);
}

void Codec::put(uint8_t byte, uint8_t wait) const {
  SLOT_WRITE(slot, offset, byte);
  delay_int_loop2(wait);
}

uint8_t Codec::get() const {
  const bool latched = latch_wait != 0;
  if (latched) {
    // The value of this read is thrown away. It only makes the card move the byte into the latch,
    // which the second read fetches once latch_wait has passed.
    SLOT_READ(slot, DATA_BYTE_SLAC(offset));
    delay_int_loop2(latch_wait);
  }
  const uint8_t byte = SLOT_READ(slot, latched ? latch_register : offset);
  delay_int_loop2(data_wait);
  return byte;
}

void Codec::send(CodecCommand command) const { put(os::raw(command), command_wait); }

void Codec::write(CodecCommand command, os::ConstBytes data) const {
  send(command);
  for (const uint8_t byte : data) put(byte, data_wait);
}

void Codec::read(CodecCommand command, os::Bytes data) const {
  put(read_form(command), command_wait);
  for (uint8_t& byte : data) byte = get();
}

uint8_t Codec::read(CodecCommand command) const {
  uint8_t value = 0;
  read(command, {&value, 1});
  return value;
}

void Codec::write_channel(unsigned channel, CodecCommand command, uint8_t value) const {
  select(channel);
  write(command, value);
  // Closes the sequence, so that the chip is not left in the middle of a command.
  send(CodecCommand::no_operation);
}

uint8_t Codec::read_channel(unsigned channel, CodecCommand command) const {
  select(channel);
  const uint8_t value = read(command);
  send(CodecCommand::no_operation);
  return value;
}

unsigned Codec::load(CodecCommand command, os::ConstBytes data) const {
  write(command, data);
  put(read_form(command), command_wait);
  if (traced) {
    trace_codec_command(os::raw(command), data);
    trace_codec_command(read_form(command), {});
  }

  unsigned mismatches = 0;
  // Fetches every byte even after a mismatch, because the chip has been told to send them all and
  // the next command must not meet a leftover byte.
  for (const uint8_t written : data) {
    const uint8_t kept = get();
    if (kept == written) continue;
    ++mismatches;
    if (traced) rtl_printf("/%x :%x ", written, kept);
  }
  if (traced) rtl_printf("\n");
  return mismatches;
}

unsigned Codec::load(std::span<const slac_cmd_entry> list) const {
  unsigned mismatches = 0;
  for (const slac_cmd_entry& entry : list) {
    // An entry without data marks the end, so a list in a longer array needs no separate count.
    if (entry.length == 0) break;
    mismatches += load(CodecCommand{entry.command}, entry.bytes());
  }
  return mismatches;
}

void Codec::hardware_reset() const {
  // No wait behind the byte itself, since the 5 ms that follow cover it.
  put(os::raw(CodecCommand::hardware_reset), 0);
  delay_msec_wa(reset_time_ms);
}

CodecLaw board_codec_law() {
  // A set bit means A-law, a clear one mu-law.
  constexpr uint16_t a_law_in_force = 0x02;
  return (PHY_MEMORY_READ(board_register::identity) & a_law_in_force) != 0 ? CodecLaw::a_law
                                                                           : CodecLaw::mu_law;
}

}  // namespace sp
