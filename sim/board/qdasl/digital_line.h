// One line of a digital card: its part of the line chip, its UART, and the wires to what hangs on it.
#pragma once

#include <bitset>
#include <deque>

#include "sim/board/card.h"
#include "sim/kernel/clock.h"

namespace sim::qdasl {

// What hangs on a line.
class LineEnd {
 public:
  virtual ~LineEnd() = default;

  virtual bool plugged() const = 0;
  virtual uint8_t rate() const = 0;  // as the UART's rate bits
  virtual void feed_lost() = 0;      // the card was reset, or its line power switched off
  virtual void sync_gained() = 0;
  virtual void receive(uint8_t byte) = 0;
};

// The chip's registers for one line, by half their number.
enum Register : unsigned { tsxd, tsx1b, tsx2b, tsrd, tsr1b, tsr2b, line_control = 7, register_count };

class DigitalLine {
 public:
  // What the line asks of its card.
  struct Owner {
    virtual ~Owner() = default;
    virtual bool feeds_lines() const = 0;
    virtual void sync_changed(const DigitalLine& line) = 0;
    virtual void received_changed() = 0;
  };

  DigitalLine(Owner& owner, unsigned port, unsigned terminals);

  unsigned port() const { return port_; }  // of its first terminal
  unsigned terminals() const { return terminals_; }
  LineEnd& end() const { return *end_; }

  // The far end's side
  bool in_sync() const { return in_sync_; }
  void conditions_changed();
  void deliver(uint8_t byte);

  // The card's side
  bool programmed() const { return programmed_; }
  bool has_byte() const { return !received_.empty(); }
  uint8_t read_data();
  uint8_t read_status();
  void write_data(uint8_t byte);
  void write_control(uint8_t value);
  uint8_t read_register(unsigned which) const;
  void write_register(unsigned which, uint8_t value);
  void reset_chip();
  void reset();

  // Faults
  void stick(Register which, bool stuck) { stuck_[which] = stuck; }
  void lose(Register which) { registers_[which] = 0xFF; }
  void damage_next_byte() { damage_next_ = true; }
  void overrun() { overrun_ = true; }

 private:
  struct Received {
    uint8_t byte;
    bool damaged;
  };

  bool carries_bytes() const { return in_sync_ && rate_ == end_->rate(); }
  void set_sync(bool in_sync);

  Owner& owner_;
  unsigned port_;
  unsigned terminals_;
  std::unique_ptr<LineEnd> end_;

  std::array<uint8_t, register_count> registers_{};
  std::bitset<register_count> stuck_;
  bool programmed_ = false;
  bool in_sync_ = false;
  Timer training_;

  uint8_t rate_ = 0;
  std::deque<Received> received_;
  bool damage_next_ = false;
  bool overrun_ = false;
};

// Says what is put on the end of every line that a card brings with it.
void terminate_lines_with(std::function<std::unique_ptr<LineEnd>(DigitalLine&)> make_end);

}  // namespace sim::qdasl
