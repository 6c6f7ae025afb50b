// The VINETIC-xT from its SPI port: host registers, mailboxes, and the boot sequence.
#pragma once

#include <deque>

#include "sim/board/vinetic/channel.h"

namespace sim::vinetic {

enum class Fault { none, stuck, mute, unready, full, noreply, oversized, late, overstated };

class Chip {
 public:
  Chip(const Card& card, unsigned channel_count);

  // The card's side
  void hold_in_reset(bool held);
  void write(uint8_t address, std::span<const uint8_t> data);
  void read(uint8_t address, std::span<uint8_t> data);
  bool interrupts() const { return (int1() & ien1_) != 0; }
  bool in_service() const { return in_service_; }

  // The script's side
  std::deque<Channel>& channels() { return channels_; }
  void queue_events(std::span<const uint8_t> bytes);  // lost unless the firmware runs
  void overflow();
  void set_config(uint16_t value) { config_ = value; }

  Fault fault = Fault::none;

 private:
  enum class Phase { held, rom, booting, running };
  struct LateReply {
    Nanoseconds lands;
    Bytes bytes;
  };

  void enter(Phase phase);
  bool runs_firmware() const { return phase_ == Phase::running; }
  uint16_t int1() const;
  uint16_t read_register(uint8_t address);
  void write_register(uint8_t address, uint16_t value);
  void raise(uint32_t header, std::span<const uint32_t> words = {});
  void put_out(std::span<const uint8_t> bytes);
  void put_reply(const Bytes& bytes);
  void time_next_late_reply();
  void take_image(std::span<const uint8_t> data);
  void take_commands(std::span<const uint8_t> data);
  void execute(uint32_t header, const Bytes& payload);
  Bytes answer(uint32_t command, const Channel& channel) const;

  const Card& card_;
  std::deque<Channel> channels_;
  Phase phase_ = Phase::held;
  uint16_t config_ = 0;
  uint16_t ien1_ = 0;
  uint16_t int2_ = 0;
  bool asks_for_image_ = false;
  bool in_service_ = false;
  Bytes inbox_;
  std::deque<uint8_t> replies_;
  // In order. The host waits some 10 ms for each reply, so only a few are ever due at once.
  std::deque<LateReply> late_replies_;
  Timer reply_timer_;
  std::deque<uint8_t> events_;
  Timer timer_;
};

}  // namespace sim::vinetic
