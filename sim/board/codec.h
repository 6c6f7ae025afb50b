// The programmable codec of the station and trunk cards: it parses the byte stream in its command register,
// keeps what is written for each channel, and reads it back. A card's model derives from it and joins its
// pins to the lines.
#pragma once

#include <map>

#include "sim/board/card.h"

namespace sim {

class Codec : public Device {
 public:
  struct Wiring {
    uint16_t offset;          // of the command register
    unsigned first_position;  // on the card, of channel 0
    unsigned channels = 4;    // 2 makes it the kind with its own line feed, signalling and system state
    bool latched = false;     // answers through the card's latch, on a read of offset + 1
  };

  // The registers that models look at, by their write commands.
  enum Register : uint8_t {
    tx_time_slot = 0x40,
    rx_time_slot = 0x42,
    channel_enable = 0x4A,
    alarms = 0x4C,
    signalling = 0x4E,
    slic_pins = 0x52,
    slic_direction = 0x54,
    system_state = 0x56,
    functions = 0x60,
    interrupt_mask = 0x6C,
    generator = 0xD2,
  };

  Codec(Card& card, const Wiring& wiring, std::optional<unsigned> place = std::nullopt);

  std::optional<uint8_t> read(uint16_t offset) override;
  void write(uint16_t offset, uint8_t value) override;
  void reset_changed(bool held) override;
  bool running() const override;  // every channel has been activated

  unsigned position(unsigned channel) const { return wiring_.first_position + channel; }

  // One byte of a register; nothing when it has not been written since the last reset.
  std::optional<uint8_t> value(unsigned channel, uint8_t command, size_t index = 0) const;

  // Defines the `codec PORT ...` commands.
  static void install();

 protected:
  // A register of the channel has been written. After a reset, `command` is 0.
  virtual void changed(unsigned /*channel*/, uint8_t /*command*/) {}

  // What the SLIC pins read, given what was last written to them (0xFF after a reset).
  virtual uint8_t read_pins(unsigned /*channel*/, uint8_t outputs) { return outputs; }

  // The two-channel kind: the channel's signalling byte is being read.
  virtual uint8_t read_signalling(unsigned /*channel*/) { return 0; }

 private:
  using Bytes = std::vector<uint8_t>;

  struct Channel {
    std::map<uint8_t, Bytes> registers;
    bool active = false;
  };

  struct Faults {
    bool silent = false;
    bool clock_failed = false;  // until the next reset
    std::optional<uint8_t> stuck_register;
  };

  bool dual() const { return wiring_.channels == 2; }
  bool enabled(unsigned channel) const { return (enabled_ >> channel & 1) != 0; }
  unsigned length_of(uint8_t command) const;
  void start_command(uint8_t command);
  void store(uint8_t command, const Bytes& data);
  void activate();
  Bytes fetch(uint8_t command);
  std::optional<uint8_t> next_answer();
  void reset();
  void clear(unsigned channel);

  Wiring wiring_;
  std::vector<Channel> channels_;
  uint8_t enabled_ = 0x0F;
  bool in_step_ = false;  // the driver has reset it, so it cannot have come in halfway through a command
  Faults faults_;

  std::optional<uint8_t> writing_;
  Bytes received_;
  Bytes answer_;
  std::optional<uint8_t> latch_;
};

}  // namespace sim
