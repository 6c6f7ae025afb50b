/*
 * A line gains sync after 100 ms in which its card feeds it, its control register holds the
 * activating value and something is plugged in; whoever changes one of the three must call
 * conditions_changed. Bytes pass between the far end and the card's UART only with sync and equal
 * rates. The owner is told when sync or the receive buffer changes, so that it can set its
 * signals.
 */
#include "sim/board/qdasl/digital_line.h"

#include <utility>

#include "sim/kernel/trace.h"

namespace sim::qdasl {
namespace {

constexpr uint8_t activated = 0x84;
constexpr Nanoseconds training_time = milliseconds(100);

constexpr size_t receive_buffer_size = 32;
constexpr uint8_t rate_bits = 0x60;
constexpr uint8_t status_empty = 0x01;
constexpr uint8_t status_overrun = 0x02;
constexpr uint8_t status_parity_error = 0x10;

std::function<std::unique_ptr<LineEnd>(DigitalLine&)> end_maker;

}  // namespace

void terminate_lines_with(std::function<std::unique_ptr<LineEnd>(DigitalLine&)> make_end) {
  end_maker = std::move(make_end);
}

// The end is made before the registers, timer and buffer exist, so the maker may keep the
// reference and ask for port and terminals, but nothing that touches those. A maker must have been
// set by then, as calling an empty one throws.
DigitalLine::DigitalLine(Owner& owner, unsigned port, unsigned terminals)
    : owner_(owner), port_(port), terminals_(terminals), end_(end_maker(*this)) {}

void DigitalLine::conditions_changed() {
  if (!owner_.feeds_lines() || registers_[line_control] != activated || !end_->plugged()) {
    training_.stop();
    set_sync(false);
  } else if (!in_sync_ && !training_.running()) {
    training_.start(training_time, [this] { set_sync(true); });
  }
}

void DigitalLine::set_sync(bool in_sync) {
  if (std::exchange(in_sync_, in_sync) == in_sync) return;
  trace("qdasl %u sync %s", port_, on_off(in_sync));
  owner_.sync_changed(*this);
  if (in_sync) end_->sync_gained();
}

void DigitalLine::deliver(uint8_t byte) {
  if (!carries_bytes()) return;
  // A full buffer keeps its 32 bytes and loses the new one.
  if (received_.size() == receive_buffer_size) return overrun();
  received_.push_back({byte, std::exchange(damage_next_, false)});
  owner_.received_changed();
}

uint8_t DigitalLine::read_data() {
  if (received_.empty()) return 0xFF;
  const uint8_t byte = received_.front().byte;
  received_.pop_front();
  owner_.received_changed();
  return byte;
}

// Reading clears the overrun. The other bits describe the byte that read_data would take next, so
// the status has to be read first.
uint8_t DigitalLine::read_status() {
  const uint8_t status = std::exchange(overrun_, false) ? status_overrun : 0;
  if (received_.empty()) return status | status_empty;
  return received_.front().damaged ? status | status_parity_error : status;
}

void DigitalLine::write_data(uint8_t byte) {
  if (carries_bytes()) end_->receive(byte);
}

void DigitalLine::write_control(uint8_t value) { rate_ = value & rate_bits; }

uint8_t DigitalLine::read_register(unsigned which) const { return stuck_[which] ? 0xFF : registers_[which]; }

void DigitalLine::write_register(unsigned which, uint8_t value) {
  registers_[which] = value;
  if (which == line_control) conditions_changed();
  if (which != tsrd) return;
  programmed_ = true;
  trace("qdasl %u slots tx %02X %02X %02X rx %02X %02X %02X", port_, registers_[tsxd], registers_[tsx1b],
        registers_[tsx2b], registers_[tsrd], registers_[tsr1b], registers_[tsr2b]);
}

void DigitalLine::reset_chip() {
  registers_ = {};
  programmed_ = false;
  conditions_changed();
}

// Faults set with stick and damage_next_byte outlast a reset.
void DigitalLine::reset() {
  reset_chip();
  rate_ = 0;
  received_.clear();
  overrun_ = false;
  owner_.received_changed();
  end_->feed_lost();
}

}  // namespace sim::qdasl
