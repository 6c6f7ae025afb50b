// The terminals' end of a line: the link protocol, and the type that each terminal keeps repeating.
#pragma once

#include <array>

#include "sim/board/qdasl/digital_line.h"

namespace sim::phone {

// What is plugged into a socket. It stays there while cards come and go.
struct Terminal {
  bool plugged = false;
  uint8_t type = '0';
  uint8_t version = 1;
  uint8_t rate = 0;
  bool capable = false;  // of carrying a CTI module

  // What its lamps and its ringer were last told, by LED number: 0 where nothing has been. A terminal keeps
  // them while its link goes down and comes back; one plugged in has been told nothing.
  std::array<uint8_t, 128> lamps{};
  uint8_t ring = 0;

  // What it leaves undone: each until it has been resumed as often as it was withheld, so that overlapping
  // stories keep it undone until the last of them resumes it. A terminal plugged in takes them over.
  unsigned withholds_acks = 0;
  unsigned withholds_keep_alives = 0;
  unsigned withholds_type = 0;
  unsigned withholds_version = 0;
};

Terminal& terminal_at(unsigned port);

enum class Event : uint8_t {
  announce = 0x00,
  key = 0x04,
  control = 0x08,
  status = 0x0C,
  version = 0x14,
  long_key_start = 0x18,
  long_key_held = 0x1C,
};

// The first terminal of a line runs the link; a second one only hangs on it.
class PhoneLink : public qdasl::LineEnd {
 public:
  explicit PhoneLink(qdasl::DigitalLine& line) : line_(line) {}

  bool plugged() const override { return first().plugged; }
  uint8_t rate() const override { return first().rate; }
  void feed_lost() override;
  void sync_gained() override;
  void receive(uint8_t byte) override;

  void plug_changed(unsigned port);
  void restart();
  void send_event(unsigned port, Event event, uint8_t value);
  void send_text(uint8_t id, const std::vector<uint8_t>& text);
  void send_bytes(const std::vector<uint8_t>& bytes);
  void lose_bytes(unsigned count) { bytes_to_lose_ = count; }

 private:
  const Terminal& first() const { return terminal_at(line_.port()); }
  void send_next_byte();
  void ask_for_link();
  void come_up();
  void every_second();
  void repeat_type(unsigned port);
  void take_control(uint8_t control);
  void take_frame();
  void obey(std::vector<uint8_t> command, bool long_frame);
  void answer(bool reject);

  qdasl::DigitalLine& line_;
  bool up_ = false;
  Timer repetition_;
  unsigned seconds_up_ = 0;

  std::deque<uint8_t> outgoing_;
  Timer byte_time_;

  std::vector<uint8_t> frame_;  // under way, from its control byte
  uint8_t expected_ = 0;
  bool rejected_ = false;  // and the missing frame has not come yet
  unsigned bytes_to_lose_ = 0;
};

}  // namespace sim::phone
