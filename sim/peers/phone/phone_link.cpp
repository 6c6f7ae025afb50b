/*
 * Runs the terminals' end of the link protocol, with the state of each socket in one table that
 * the script commands share. A link asks for set-up twice a second until it is acknowledged; then
 * the same timer, repetition_, drives the keep-alives and type reports once a second. Received
 * bytes are gathered into a frame, checked against the expected number, answered and then obeyed.
 * Whatever is sent passes through one queue that releases a byte each millisecond. That
 * repetition_ runs means that the link has been started, even while the line is briefly out of
 * sync.
 */
#include "sim/peers/phone/phone_link.h"

#include <algorithm>
#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"

namespace sim::phone {
namespace {

constexpr uint8_t set_up = 0x02;
constexpr uint8_t set_up_acknowledge = 0x22;
constexpr uint8_t capability_bits = 0x0C;
constexpr uint8_t ready = 0x01;
constexpr uint8_t reject_bit = 0x10;
constexpr uint8_t long_frame_bits = 0x03;
constexpr uint8_t payload_mark = 0x80;
constexpr uint8_t second_terminal = 0x40;

constexpr uint8_t removal_status = 0x60;
const std::vector<uint8_t> version_request{0x93, 0x88};
// An LED's new state is a command of its own, with the LED's number; the ring is one control's values.
constexpr uint8_t first_lamp_state = 0x80;
constexpr uint8_t last_lamp_state = 0x87;
constexpr uint8_t phone_control = 0x89;
constexpr uint8_t ring_off = 0xB8;
constexpr uint8_t last_ring = 0xC0;

constexpr Nanoseconds byte_time = milliseconds(1);
constexpr Nanoseconds set_up_period = milliseconds(500);
constexpr unsigned seconds_between_keep_alives = 3;
constexpr size_t send_buffer_size = 512;

// A control byte has its top bit clear, the frame number in bits 5 and 6, the payload count in
// bits 2 to 4 and the kind in the lowest two. 4B hex is thus long frame 2 with two payload bytes.
uint8_t number_in(uint8_t control) { return control >> 5 & 3; }
size_t count_in(uint8_t control) { return control >> 2 & 7; }

void remember(Terminal& terminal, uint8_t command, uint8_t value) {
  if (command >= first_lamp_state && command <= last_lamp_state) {
    // Without its mark the value is at most 127 and fits the array: command 82 with value 85 hex
    // sets lamp 5 to 82.
    terminal.lamps[value & ~payload_mark] = command;
  } else if (command == phone_control && value >= ring_off && value <= last_ring) {
    terminal.ring = value;
  }
}

}  // namespace

Terminal& terminal_at(unsigned port) {
  static std::array<Terminal, slot_count * board::ports_per_slot> terminals;
  return terminals.at(port);
}

// A byte timer under way is left alone; when it ends it finds the queue empty, or sends the first
// byte queued since.
void PhoneLink::feed_lost() {
  up_ = false;
  repetition_.stop();
  outgoing_.clear();
  frame_.clear();
}

// A short break in the line only holds the terminal's bytes back.
void PhoneLink::sync_gained() { repetition_.running() ? send_next_byte() : restart(); }

// A change of the first terminal drops the link and starts it again. A second one leaves it up:
// its removal is reported here, its arrival by the type that is repeated each second.
void PhoneLink::plug_changed(unsigned port) {
  if (port == line_.port()) {
    feed_lost();
    line_.conditions_changed();
    if (line_.in_sync()) restart();
  } else if (!terminal_at(port).plugged) {
    send_event(port, Event::status, removal_status);
  }
}

void PhoneLink::restart() {
  feed_lost();
  if (!line_.in_sync()) return;
  ask_for_link();
  repetition_.repeat(set_up_period, [this] { ask_for_link(); });
}

void PhoneLink::ask_for_link() {
  if (line_.in_sync()) send_bytes({first().capable ? uint8_t{set_up | capability_bits} : set_up});
}

void PhoneLink::come_up() {
  up_ = true;
  expected_ = 0;
  rejected_ = false;
  seconds_up_ = 0;
  trace("phone %u link up", line_.port());
  every_second();
  repetition_.repeat(seconds(1), [this] { every_second(); });
}

void PhoneLink::every_second() {
  if (!line_.in_sync()) return;
  const bool keep_alive_due =
      seconds_up_ % seconds_between_keep_alives == 0 && !first().withholds_keep_alives;
  // The first pass acknowledges the set-up even if keep-alives are withheld; later ones come at 3,
  // 6, 9 and so on. The count stands still while the line is out of sync.
  if (seconds_up_++ == 0 || keep_alive_due)
    send_bytes({first().capable ? uint8_t{set_up_acknowledge | capability_bits} : set_up_acknowledge});
  for (unsigned i = 0; i < line_.terminals(); ++i) repeat_type(line_.port() + i);
}

// The newer terminals have an event class for it; the older ones put it into a status.
void PhoneLink::repeat_type(unsigned port) {
  const Terminal& terminal = terminal_at(port);
  if (!terminal.plugged || terminal.withholds_type) return;
  // Type 53 is announced as 5, while type 32 goes into a status unchanged.
  terminal.type >= '0' ? send_event(port, Event::announce, terminal.type - '0')
                       : send_event(port, Event::status, terminal.type);
}

void PhoneLink::send_event(unsigned port, Event event, uint8_t value) {
  // Lifting the handset of a second terminal gives 44 8C: a key event with the terminal's mark,
  // then key 12 with the payload mark.
  const uint8_t control = static_cast<uint8_t>(event) | (port != line_.port() ? second_terminal : 0);
  if (up_) send_bytes({control, static_cast<uint8_t>(value | payload_mark)});
}

// Five bytes go in a frame, and behind them their top bits and the segment's place: first, middle or last.
void PhoneLink::send_text(uint8_t id, const std::vector<uint8_t>& text) {
  // With the id and the closing byte this makes 7, the most that the control byte's three-bit
  // count can hold.
  constexpr size_t segment_size = 5;
  if (!up_) return;
  if (text.empty()) return send_bytes({1 << 2 | long_frame_bits, static_cast<uint8_t>(id | payload_mark)});
  for (size_t at = 0; at < text.size(); at += segment_size) {
    const size_t count = std::min(segment_size, text.size() - at);
    // 22 bytes make five segments with the places 0, 1, 2, 2 and 3; a text of up to five bytes has
    // only a 3.
    const size_t place = at + count == text.size() ? 3 : std::min<size_t>(at / segment_size, 2);
    std::vector<uint8_t> frame{static_cast<uint8_t>((count + 2) << 2 | long_frame_bits), id};
    uint8_t closing = place << 5;
    for (size_t i = 0; i < count; ++i) {
      frame.push_back(text[at + i]);
      // The payload mark will cover each byte's top bit, so that bit is saved here, the first
      // byte's in bit 4. The single byte C1 closes with F0, 41 with E0.
      closing |= text[at + i] >> 7 << (4 - i);
    }
    frame.push_back(closing);
    for (size_t i = 1; i < frame.size(); ++i) frame[i] |= payload_mark;
    send_bytes(frame);
  }
}

void PhoneLink::send_bytes(const std::vector<uint8_t>& bytes) {
  if (!repetition_.running() && !line_.in_sync()) return;
  // Bytes that do not fit are dropped together, so that no frame is queued in part.
  if (outgoing_.size() + bytes.size() > send_buffer_size) return;
  outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end());
  send_next_byte();
}

void PhoneLink::send_next_byte() {
  if (outgoing_.empty() || byte_time_.running()) return;
  byte_time_.start(byte_time, [this] {
    // Out of sync, the byte stays at the front and sending stops until sync_gained() takes it up
    // again.
    if (outgoing_.empty() || !line_.in_sync()) return;
    line_.deliver(outgoing_.front());
    outgoing_.pop_front();
    send_next_byte();
  });
}

void PhoneLink::receive(uint8_t byte) {
  if (bytes_to_lose_ > 0) {
    --bytes_to_lose_;
    return;
  }
  if (!(byte & payload_mark)) {
    take_control(byte);
  } else if (!frame_.empty()) {
    frame_.push_back(byte);
  }
  // frame_ also holds the control byte, so a count of 2 is complete at three bytes, and a count of
  // 0 at once.
  if (!frame_.empty() && frame_.size() > count_in(frame_[0])) take_frame();
}

void PhoneLink::take_control(uint8_t control) {
  frame_.clear();
  if (control == set_up) return restart();
  if (!up_) {
    if (control == set_up_acknowledge) come_up();
  } else if ((control & 0x1F) == ready) {
    // A poll with another number than the expected one shows that a frame is missing, and is
    // answered with a reject even if one has been sent before.
    answer(number_in(control) != expected_);
  } else if (control % 4 == 0 || control % 4 == long_frame_bits) {
    frame_ = {control};
  }
}

void PhoneLink::take_frame() {
  const std::vector<uint8_t> frame = std::exchange(frame_, {});
  if (number_in(frame[0]) != expected_) {
    // If frame 1 is missing, frames 2 and 3 are both dropped but only the first of them is
    // rejected, until frame 1 arrives.
    if (!std::exchange(rejected_, true)) answer(true);
    return;
  }
  rejected_ = false;
  expected_ = (expected_ + 1) % 4;
  // The answer names the next frame wanted, so expected_ moves on first: frame 0 is answered with
  // 21 hex. It is queued ahead of any reply from obey().
  answer(false);
  obey({frame.begin() + 1, frame.end()}, frame[0] & long_frame_bits);
}

void PhoneLink::answer(bool reject) {
  // Rejects are withheld as well, yet frames are still counted and obeyed.
  if (first().withholds_acks) return;
  if (reject) trace("phone %u rejects %u", line_.port(), expected_);
  send_bytes({static_cast<uint8_t>(expected_ << 5 | ready | (reject ? reject_bit : 0))});
}

// A second terminal takes what is marked for it; a terminal that is alone gets everything as it comes.
void PhoneLink::obey(std::vector<uint8_t> command, bool long_frame) {
  unsigned port = line_.port();
  if (line_.terminals() > 1 && terminal_at(port + 1).plugged && !command.empty() &&
      command[0] & second_terminal) {
    // Without the mark the command reads the same for both terminals: C2 becomes 82, a lamp state.
    command[0] &= ~second_terminal;
    ++port;
  }
  trace("phone %u gets%s%s", port, long_frame ? " long" : "", hex(command).c_str());
  Terminal& terminal = terminal_at(port);
  if (!long_frame && command.size() == 2) remember(terminal, command[0], command[1]);
  if (command == version_request && !terminal.withholds_version)
    send_event(port, Event::version, terminal.version);
}

}  // namespace sim::phone
