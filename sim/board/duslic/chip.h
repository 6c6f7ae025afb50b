// A DuSLIC-xT behind the universal card's SPI engine: boot code, host registers and mailboxes. Two make a
// module.
#pragma once

#include "sim/board/duslic/channel.h"

namespace sim::duslic {

class Chip : public Device {
 public:
  // Fits the `dxt` module, and defines the script commands.
  static void install();

  Chip(Card& card, unsigned place, unsigned number);

  std::optional<uint8_t> read(uint16_t offset) override;
  void write(uint16_t offset, uint8_t value) override;
  void reset_changed(bool held) override;
  void power_changed(bool on) override;
  bool running() const override;

 private:
  static constexpr size_t mailbox_words = 32;

  enum class Phase { boot_code, loading_firmware, firmware, loading_patch };

  // One transfer, from select to release.
  struct Frame {
    std::optional<uint16_t> command;
    unsigned address = 0;
    std::optional<uint8_t> half;  // of the word under way
    Words inbox;
  };

  // They outlast a reset.
  struct Faults {
    bool dead = false;
    bool firmware_silent = false;
    bool wrong_sum = false;
    bool late_replies = false;
    unsigned inbox_room = mailbox_words;
  };

  void select(bool selected);
  void take_word(uint16_t word);
  uint8_t give_byte();
  unsigned next_address();

  uint16_t read_register(unsigned address);
  void write_register(unsigned address, uint16_t value);
  void reset_controller();
  void set_boot_step(uint16_t step);

  void take_inbox(const Words& words);
  void take_firmware(const Words& words);
  void execute(const Words& message);
  void answer(Words header, const Words& payload);

  void forget_firmware_state();
  void start_firmware();
  void restart();
  void lose_clock();
  void hang();
  bool answers() const { return !hung_ && !faults_.dead; }
  bool runs_firmware() const { return phase_ == Phase::firmware || phase_ == Phase::loading_patch; }

  void post(unsigned channel, EventClass kind, uint16_t flags, const Words& details = {});
  void post_words(Words message);
  void flag_mailbox_errors(uint16_t bits);
  void reject(const Words& message);
  size_t offered_event_words() const;
  uint16_t take_event_word();
  void update_interrupt();

  unsigned index_;  // among the card's six
  unsigned port_;   // of channel 0
  uint8_t request_bit_;
  unsigned revision_ = 2;
  Faults faults_;

  bool selected_ = false;
  std::optional<Frame> frame_;
  Phase phase_ = Phase::boot_code;
  std::map<unsigned, uint16_t> registers_;
  Words loaded_;  // of the image or patch under way
  bool pcm_configured_ = false;
  bool hung_ = false;
  bool last_gasp_ = false;  // the interrupt of a chip that has just hung

  std::deque<uint16_t> replies_;
  Timer reply_timer_;
  std::deque<Words> events_;
  std::array<Channel, 2> channels_;
};

}  // namespace sim::duslic
