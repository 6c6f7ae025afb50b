// One channel of a DuSLIC-xT: its feed, its DTMF receiver and its caller-ID generator.
#pragma once

#include <deque>
#include <map>

#include "sim/board/station_line.h"
#include "sim/kernel/clock.h"

namespace sim::duslic {

using Words = std::vector<uint16_t>;

// The command group, then module and command as they stand in the header's third byte.
enum class Command : uint16_t {
  revision = 0x0100,
  lamp_config = 0x0106,
  operating_mode = 0x0107,
  coefficients = 0x010D,
  pcm_interface = 0x0600,
  pcm_channel = 0x0601,
  cid_control = 0x0662,
  cid_coefficients = 0x0668,
  cid_data = 0x0669,
  dtmf_control = 0x06C4,
};

// The value fills the upper byte of an event's second word.
enum class EventClass : uint8_t { line = 1, system = 2, tone = 4, dtmf = 5 };

enum LineEvent : uint16_t {
  on_hook = 0x0001,
  off_hook = 0x0002,
  ground_fault = 0x0020,
  over_current = 0x0040,
  overheated = 0x0080,
  line_test = 0x0100,
  ground_key = 0x8000,
};

// The written words are the state: mode and switches are decoded from settings_ on demand. A
// change of mode reaches the line only through follow_mode(), so settings_ must not be altered on
// its own.
class Channel {
 public:
  using Post = std::function<void(EventClass, uint16_t flags)>;

  // The callback may run inside write(), as when the host orders ringing on a closed loop, or
  // later from a timer.
  Channel(const Card& card, unsigned position, Post post);

  void write(Command command, const Words& payload);
  Words read(Command command, size_t count, const Words& parameters) const;

  void clear();
  void power_changed() { line_.power_changed(); }
  void suffer(LineEvent fault);

  // Stays true after the feed is switched off, until clear().
  bool has_been_fed() const { return has_been_fed_; }

 private:
  // The low four bits of the operating mode word. Values without a name are kept as they are, and
  // any value but 0 counts as feeding.
  enum Mode : uint16_t { disabled, ring_burst, standby, active };

  uint16_t setting(Command command, size_t word = 0) const;
  // The top bit of a command's first word is its switch.
  bool is_on(Command command) const { return (setting(command) & 0x8000) != 0; }
  Mode mode() const { return static_cast<Mode>(setting(Command::operating_mode) & 0x000F); }

  void enter(Mode mode);
  void follow_mode();
  void blink(bool lit);
  void drive();
  void loop_changed();

  void follow_generator();
  void take_caller_id(const Words& payload);
  void send_next_byte();

  StationLine line_;
  Post post_;
  std::map<Command, Words> settings_;
  std::map<unsigned, uint16_t> coefficients_;
  bool has_been_fed_ = false;

  bool lamp_lit_ = false;
  Timer lamp_timer_;

  std::deque<uint8_t> cid_waiting_;
  // Gathered since the generator was last switched on, and handed to the line as a whole.
  std::vector<uint8_t> cid_sent_;
  Timer cid_timer_;
};

}  // namespace sim::duslic
