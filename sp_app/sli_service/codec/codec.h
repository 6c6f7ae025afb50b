// The command interface of the codecs on station cards, trunk cards and their modules: a command byte and
// its data bytes, all through one register. A sequence must not be interleaved with another, so the caller
// holds the shared mutex of the codec's kind.
#pragma once

#include <array>
#include <span>

#include "os/bytes.h"
#include "platform/io.h"
#include "sp_app/core/numbers.h"
#include "sp_app/core/settings.h"

namespace sp {

// The write forms. The command that reads a register back is one higher.
enum class CodecCommand : uint8_t {
  software_reset = 0x02,
  hardware_reset = 0x04,
  no_operation = 0x06,
  activate = 0x0E,
  tx_time_slot = 0x40,
  rx_time_slot = 0x42,
  clock_slot = 0x44,
  clock = 0x46,
  channel_enable = 0x4A,
  slic_pins = 0x52,
  slic_direction = 0x54,  // reads back with the codec_status bits
  functions = 0x60,       // among them the law
  conditions = 0x70,

  // Only the two-channel codec of the station modules
  alarms = 0x4C,
  signalling = 0x4E,
  system_state = 0x56,
  interrupt_mask = 0x6C,
  generator = 0xD2,
  generator_control = 0xDE,
  regulator = 0xE6,
};

namespace codec_status {
constexpr uint8_t clock_failed = 0x20;
constexpr uint8_t channel_active = 0x40;
}  // namespace codec_status

// The code in a codec alarm.
namespace codec_fault {
constexpr uint8_t clock = 0xF1;
constexpr uint8_t channel = 0xF2;
}  // namespace codec_fault

// What every four-channel codec is set to.
namespace codec_setting {
constexpr uint8_t clock = 0x92;
constexpr uint8_t clock_slot = 0x40;
constexpr uint8_t conditions = 0x00;
constexpr uint8_t functions(CodecLaw law) { return law == CodecLaw::a_law ? 0x3F : 0x7F; }
}  // namespace codec_setting

// One line of a command list. A length of 0 ends the list early.
struct slac_cmd_entry {
  uint8_t command;
  uint8_t length;
  uint8_t mask;  // the loaders do not use it
  std::array<uint8_t, 15> data;

  constexpr os::ConstBytes bytes() const { return os::slice(os::ConstBytes(data), 0, length); }
};

// Command registers, as offsets in the slot window: of a card's codecs, and of a universal card's.
constexpr std::array<uint16_t, 4> FIRST_BYTE_SLAC{0x00, 0x40, 0x80, 0xC0};
constexpr std::array<uint16_t, 6> SLM_SPI_ADDR{0x1080, 0x1081, 0x1082, 0x1083, 0x1084, 0x1085};

struct Codec {
  Slot slot;
  uint16_t offset;

  // The waits behind each byte, in the units of delay_int_loop2.
  uint8_t command_wait = 1;
  uint8_t data_wait = 1;

  // The station cards do not answer in the command register: a read of the one behind it moves the byte to
  // a latch. 0 for the others; else the wait between the two reads.
  uint8_t latch_wait = 0;

  bool traced = false;  // load() prints its bytes

  void send(CodecCommand command) const;
  void write(CodecCommand command, os::ConstBytes data) const;
  void write(CodecCommand command, uint8_t value) const { write(command, {&value, 1}); }

  // These take the write form, too.
  void read(CodecCommand command, os::Bytes data) const;
  uint8_t read(CodecCommand command) const;

  // The commands that follow act on this channel.
  void select(unsigned channel) const { write(CodecCommand::channel_enable, 1U << channel); }

  // Whole run-time sequences: select the channel, write or read, and close with no_operation.
  void write_channel(unsigned channel, CodecCommand command, uint8_t value) const;
  uint8_t read_channel(unsigned channel, CodecCommand command) const;

  // Write, read back, and give the number of bytes that differ.
  unsigned load(CodecCommand command, os::ConstBytes data) const;
  unsigned load(CodecCommand command, uint8_t value) const { return load(command, {&value, 1}); }
  unsigned load(std::span<const slac_cmd_entry> list) const;

  // Returns when the chip takes commands again.
  void hardware_reset() const;

 private:
  void put(uint8_t byte, uint8_t wait) const;
  uint8_t get() const;
};

void trace_codec_command(uint8_t command, os::ConstBytes data);

// The law that the board's clock logic is set to, which every codec must follow.
CodecLaw board_codec_law();

// For trunk codecs and station modules alike. 1 when the chip did not keep it.
inline unsigned TRK_set_A_u_law(const Codec& codec, CodecLaw law) {
  return codec.load(CodecCommand::functions, codec_setting::functions(law));
}

}  // namespace sp
