// One channel of the VINETIC-xT with its SLIC: it keeps what it is told, drives its line, and raises events.
#pragma once

#include <map>

#include "sim/board/station_line.h"
#include "sim/board/vinetic/hook_discriminator.h"

namespace sim::vinetic {

using Bytes = std::vector<uint8_t>;

// A message's header without its read bit, channel and length.
constexpr uint32_t code(unsigned command, unsigned module, unsigned extended) {
  return command << 24 | module << 13 | extended << 8;
}

class Channel {
 public:
  using EventSink = std::function<void(uint32_t header, uint32_t word)>;

  Channel(const Card& card, unsigned number, EventSink sink);

  void reset();
  void write(uint32_t command, const Bytes& payload);
  Bytes read(uint32_t command) const;
  void power_changed() { line_.power_changed(); }
  void ground_key(bool high, bool present);

  // What the script may change.
  bool fitted = true;
  int temperature = 45;
  int tip_volts = -19;
  int ring_volts = -29;

 private:
  enum Mode : uint8_t { disabled = 0, generating = 1, active = 3 };

  uint32_t word(uint32_t command, unsigned number) const;
  void raise(uint32_t event, uint32_t value) const;
  void set_line();
  void drive();
  void blink(bool lit);
  void set_discriminator();
  void found(uint8_t finding);
  void hear(char key) const;
  void set_sequencer();
  void end_caller_id();

  unsigned number_;
  EventSink sink_;
  std::map<uint32_t, Bytes> settings_;
  uint8_t mode_ = disabled;
  bool lamp_lit_ = false;
  StationLine line_;
  HookDiscriminator discriminator_;
  Timer lamp_timer_;
  Timer caller_id_timer_;
};

}  // namespace sim::vinetic
