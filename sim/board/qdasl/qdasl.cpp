/*
 * A LineBlock decodes the card's bus for up to eight lines: their UARTs, the request bytes, and a
 * path into the line chips, where a chip selection and a register number are written first and the
 * write to the data port carries out the transfer. It owns its DigitalLines, which call back when
 * sync or received bytes change, and turns that into interrupt signals. install says which cards
 * carry which blocks, and line_at finds a line by its port, as the fault commands need.
 */
#include "sim/board/qdasl/qdasl.h"

#include <algorithm>
#include <map>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::qdasl {
namespace {

using script::Arguments;

constexpr unsigned lines_per_chip = 4;

// Within a block, whose every fourth byte is a line's data register and the next its control register.
enum Offset : uint16_t {
  receive_requests = 0x03,
  transmit_requests = 0x07,
  status_requests = 0x0B,
  chip_select = 0x13,
  number_port = 0x17,
  data_port = 0x1B,
  block_size = 0x20,
};

// Of the universal card, with a bit for each place.
constexpr uint16_t module_status_requests = 0x1006;
constexpr uint16_t module_receive_requests = 0x1007;

constexpr uint8_t chip_reset_number = 0xF0;
constexpr uint8_t line_status_number = 0xFF;

struct Layout {
  uint16_t base;
  unsigned lines;
  unsigned first_position;  // as the ports are numbered
  unsigned terminals = 1;   // on each line
};

// The logic in front of one or two line chips.
class LineBlock : public Device, DigitalLine::Owner {
 public:
  LineBlock(Card& card, const Layout& layout, std::optional<unsigned> place = std::nullopt)
      : Device(card, place), base_(layout.base) {
    for (unsigned line = 0; line < layout.lines; ++line) {
      lines_.emplace_back(static_cast<Owner&>(*this),
                          card.port(layout.first_position + line * layout.terminals), layout.terminals);
    }
  }

  std::optional<uint8_t> read(uint16_t offset) override {
    // Active low: a module in place 1 with something to report answers 0xFD. These two offsets are
    // the card's own, so they are tested before the base comes off.
    if (place() && offset == module_status_requests) return ~((changed_chips_ != 0) << *place());
    if (place() && offset == module_receive_requests) return ~((lines_with_bytes() != 0) << *place());
    offset -= base_;
    if (offset >= block_size) return std::nullopt;
    if (DigitalLine* line = uart_at(offset)) return offset % 4 == 0 ? line->read_data() : line->read_status();
    switch (offset) {
      case receive_requests: return lines_with_bytes();
      case transmit_requests: return 0;
      case status_requests: return changed_chips_;
      case data_port: return answer_;
      default: return std::nullopt;
    }
  }

  void write(uint16_t offset, uint8_t value) override {
    offset -= base_;
    if (offset >= block_size) return;
    if (DigitalLine* line = uart_at(offset))
      return offset % 4 == 0 ? line->write_data(value) : line->write_control(value);
    if (offset == chip_select) selected_ = value;
    if (offset == number_port) number_ = value;
    if (offset == data_port) exchange(value);
  }

  void reset_changed(bool held) override {
    if (!held) return;
    for (DigitalLine& line : lines_) line.reset();
    // Must follow the line resets, since each line that loses sync marks its chip as changed.
    set_changed_chips(0);
  }

  void power_changed(bool on) override {
    for (DigitalLine& line : lines_) {
      line.conditions_changed();
      if (!on) line.end().feed_lost();
    }
  }

  bool running() const override {
    return std::all_of(lines_.begin(), lines_.end(),
                       [](const DigitalLine& line) { return line.programmed(); });
  }

  DigitalLine* line_at(unsigned port) {
    for (DigitalLine& line : lines_) {
      // Both terminals of a two-terminal line lead to it, and a port below the line's first wraps
      // and fails the test.
      if (port - line.port() < line.terminals()) return &line;
    }
    return nullptr;
  }

 private:
  bool feeds_lines() const override { return card().line_power() && !in_reset(); }

  void sync_changed(const DigitalLine& line) override {
    const unsigned index = (line.port() - lines_.front().port()) / line.terminals();
    set_changed_chips(changed_chips_ | 1 << index / lines_per_chip);
  }

  // The signal follows the buffers and stays up until no line has a byte left.
  void received_changed() override { set_signal(Signal::receive_interrupt, lines_with_bytes() != 0); }

  void set_changed_chips(uint8_t chips) {
    changed_chips_ = chips;
    set_signal(Signal::status_interrupt, chips != 0);
  }

  uint8_t lines_with_bytes() const {
    uint8_t bits = 0;
    for (size_t i = 0; i < lines_.size(); ++i) bits |= lines_[i].has_byte() << i;
    return bits;
  }

  DigitalLine* uart_at(uint16_t offset) {
    return offset % 4 < 2 && offset / 4 < lines_.size() ? &lines_[offset / 4] : nullptr;
  }

  // The second byte completes a transfer with the selected chip. An odd number reads the register before it,
  // and the chip takes no notice of bit 6.
  void exchange(uint8_t value) {
    // Chips are selected from 1 up. A selection of 0 wraps and, like one past the last chip,
    // leaves 0xFF as the answer.
    const unsigned chip = selected_ - 1U;
    answer_ = 0xFF;
    if (chip >= lines_.size() / lines_per_chip) return;
    const auto line = [&](unsigned n) -> DigitalLine& {
      return lines_[chip * lines_per_chip + n % lines_per_chip];
    };

    if (number_ == line_status_number) {
      answer_ = 0;
      for (unsigned n = 0; n < lines_per_chip; ++n) answer_ |= line(n).in_sync() ? 3 << 2 * n : 0;
      // Reading acknowledges this chip alone; the interrupt stays up if the other chip still has
      // its bit.
      set_changed_chips(changed_chips_ & ~(1 << chip));
    } else if (number_ == chip_reset_number) {
      // Lines that were in sync lose it here and so raise the status interrupt.
      for (unsigned n = 0; n < lines_per_chip; ++n) line(n).reset_chip();
      trace("qdasl %u chip reset", line(0).port());
    } else if (number_ & 0x80) {
      complain("qdasl %u: there is no register %02X", line(0).port(), number_);
    } else if (number_ & 1) {
      answer_ = line(number_ >> 4).read_register((number_ & 0x0F) / 2);
    } else {
      line(number_ >> 4).write_register((number_ & 0x0F) / 2, value);
    }
  }

  uint16_t base_;
  // A deque grows without moving its elements, which matters because a line's training timer calls
  // back to it by address.
  std::deque<DigitalLine> lines_;
  uint8_t selected_ = 0;
  uint8_t number_ = 0;
  uint8_t answer_ = 0xFF;
  uint8_t changed_chips_ = 0;
};

void define_fault(const std::string& form, const std::string& purpose,
                  const std::function<void(DigitalLine&, const Arguments&)>& cause) {
  script::define("qdasl <port:0..191> " + form, purpose, [cause](const Arguments& a) {
    if (DigitalLine* line = line_at(a.number("port"))) cause(*line, a);
  });
}

void spoil_register(DigitalLine& line, const Arguments& a) {
  static const std::map<std::string, Register> names{{"tsxd", tsxd}, {"tsx1b", tsx1b}, {"tsx2b", tsx2b},
                                                     {"tsrd", tsrd}, {"tsr1b", tsr1b}, {"tsr2b", tsr2b}};
  // These registers have no part in gaining sync; line_control does, and losing it would call for
  // conditions_changed as well.
  const Register which = names.at(a.word("register"));
  a.is("fault", "lost") ? line.lose(which) : line.stick(which, a.is("fault", "stuck"));
}

}  // namespace

DigitalLine* line_at(unsigned port) {
  const Card* card = board::card(board::locate(port).slot);
  if (!card) return nullptr;
  for (LineBlock* block : card->find<LineBlock>()) {
    if (DigitalLine* line = block->line_at(port)) return line;
  }
  return nullptr;
}

void install() {
  equip_card({"dli16"}, [](Card& card) {
    card.add<LineBlock>(Layout{0x80, 8, 0});
    card.add<LineBlock>(Layout{0xA0, 8, 8});
  });
  equip_card({"dli8"}, [](Card& card) { card.add<LineBlock>(Layout{0x80, 8, 0, 2}); });
  equip_card({"hybrid-slc", "hybrid-slac", "hybrid-vxt"}, [](Card& card) {
    card.add<LineBlock>(Layout{0x80, 8, 8});
  });
  equip_module("dlm", [](Card& card, unsigned place) {
    // The place is the index here, so it must stay below 3. Place 1 gets the lines at positions 4
    // to 7.
    constexpr uint16_t bases[] = {0x0000, 0x0100, 0x1100};
    card.add<LineBlock>(Layout{bases[place], lines_per_chip, place * lines_per_chip}, place);
  });

  define_fault("<register:tsxd|tsx1b|tsx2b|tsrd|tsr1b|tsr2b> <fault:lost|stuck|free>",
               "makes a line's register lose its value once, or read FF until it is freed", spoil_register);
  define_fault("parity", "damages the next byte from the terminal",
               [](DigitalLine& line, const Arguments&) { line.damage_next_byte(); });
  define_fault("overrun", "shows an overrun with the next byte",
               [](DigitalLine& line, const Arguments&) { line.overrun(); });
}

}  // namespace sim::qdasl
