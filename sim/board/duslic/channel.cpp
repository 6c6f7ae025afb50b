/*
 * Simulates one subscriber line by keeping the words the host writes and deriving everything else
 * from them. write() stores a payload in settings_ and then lets the matching follow-up step read
 * it back, so storing has to come first. Changes of mode end in drive(), which hands the line its
 * whole state at once, while hook changes, keys and caller-ID progress go back through post_. Two
 * timers run beside this, one blinking the message lamp and one pacing caller-ID bytes, and
 * clear() stops both by emptying the settings and following them again.
 */
#include "sim/board/duslic/channel.h"

#include <string_view>

namespace sim::duslic {
namespace {

// In the operating mode.
constexpr uint16_t reversed = 0x8000;
constexpr uint16_t lamp_signal = 0x0800;

constexpr Nanoseconds lamp_unit = milliseconds(25);

constexpr std::string_view keys_by_code = "0123456789*#ABCD";

constexpr Nanoseconds bit_time = seconds(1) / 1200;
// Ten bit times for each byte, about 8.3 ms.
constexpr Nanoseconds byte_time = 10 * bit_time;
constexpr size_t low_water = 4;  // bytes left when the generator asks for more
constexpr uint16_t buffer_empty = 0x0001;
constexpr uint16_t data_wanted = 0x0002;

// A range packs the first index above a five-bit count: 0x0143 means three coefficients from index
// 10, thus 10, 11 and 12.
constexpr unsigned first_of_range(uint16_t range) { return range >> 5; }
constexpr unsigned count_of_range(uint16_t range) { return range & 0x1F; }

}  // namespace

Channel::Channel(const Card& card, unsigned position, Post post)
    : line_(card, position), post_(std::move(post)) {
  // Both callbacks capture this, so a channel has to stay at the address where it was built.
  line_.on_loop_change = [this] { loop_changed(); };
  line_.on_tone_dial = [this](char key) {
    if (is_on(Command::dtmf_control)) post_(EventClass::dtmf, keys_by_code.find(key));
  };
}

// A word that was never written counts as 0 here, though read() shows it as 0xFFFF. An untouched
// channel is therefore disabled, with its switches off.
uint16_t Channel::setting(Command command, size_t word) const {
  const auto found = settings_.find(command);
  return found != settings_.end() && word < found->second.size() ? found->second[word] : 0;
}

void Channel::write(Command command, const Words& payload) {
  if (payload.empty()) return;
  settings_[command] = payload;
  switch (command) {
    case Command::operating_mode: return follow_mode();
    case Command::pcm_channel: return drive();
    case Command::cid_control: return follow_generator();
    case Command::cid_data: return take_caller_id(payload);
    case Command::coefficients:
      // The payload's own length decides how many coefficients are stored; the count in the range
      // word matters only to read().
      for (size_t n = 1; n < payload.size(); ++n)
        coefficients_[first_of_range(payload[0]) + n - 1] = payload[n];
      return;
    default: return;
  }
}

// What has never been written reads as all ones, so that the bits which a driver must keep show.
Words Channel::read(Command command, size_t count, const Words& parameters) const {
  if (command == Command::coefficients && !parameters.empty()) {
    // The answer repeats the range word ahead of the coefficients, and its length follows from the
    // range, not from the count asked for.
    Words words{parameters[0]};
    for (unsigned n = 0; n < count_of_range(parameters[0]); ++n) {
      const auto found = coefficients_.find(first_of_range(parameters[0]) + n);
      words.push_back(found != coefficients_.end() ? found->second : 0xFFFF);
    }
    return words;
  }
  Words words = settings_.contains(command) ? settings_.at(command) : Words{};
  words.resize(count, 0xFFFF);
  return words;
}

void Channel::clear() {
  settings_.clear();
  coefficients_.clear();
  has_been_fed_ = false;
  // With the settings gone, the generator counts as off and the mode as disabled, so these calls
  // stop the timers and take the feed away without setting has_been_fed_ again.
  follow_generator();
  follow_mode();
}

void Channel::suffer(LineEvent fault) {
  post_(EventClass::line, fault);
  // Overcurrent and ground key are only reported; the other three also switch the feed off.
  if (fault == overheated || fault == ground_fault || fault == line_test) enter(disabled);
}

void Channel::enter(Mode mode) {
  // Only the low four bits change, so reversal and the lamp bit survive: 0x8002 becomes 0x8003 on
  // entering active.
  settings_[Command::operating_mode] = {
      static_cast<uint16_t>((setting(Command::operating_mode) & ~0x000F) | mode)};
  follow_mode();
}

// A closed loop allows neither standby nor ringing, and is reported again.
void Channel::follow_mode() {
  has_been_fed_ |= mode() != disabled;
  // loop_changed() enters active and so comes back here once more; active fails this test, which
  // ends the recursion.
  if (line_.loop_closed() && (mode() == standby || mode() == ring_burst)) return loop_changed();
  lamp_timer_.stop();
  lamp_lit_ = false;
  if (mode() == ring_burst && (setting(Command::operating_mode) & lamp_signal)) return blink(true);
  drive();
}

// A pause of one unit is too short to be seen.
void Channel::blink(bool lit) {
  const uint16_t times = setting(Command::lamp_config, 3);
  const unsigned on_time = times >> 8;
  const unsigned off_time = times & 0xFF;
  // The times are read anew at each turn. 0x1428 gives 20 units lit and 40 dark, thus 500 ms and 1
  // s. Without a usable pair no timer starts, and the lamp stays as this call sets it.
  if (on_time > 0 && off_time > 1) {
    lamp_timer_.start((lit ? on_time : off_time) * lamp_unit, [this, lit] { blink(!lit); });
  }
  lamp_lit_ = lit;
  drive();
}

void Channel::drive() {
  const uint16_t word = setting(Command::operating_mode);
  line_.drive({.fed = mode() != disabled,
               .ringing = mode() == ring_burst && !(word & lamp_signal),
               .reversed = (word & reversed) != 0,
               .lamp = lamp_lit_,
               .path = is_on(Command::pcm_channel)});
}

void Channel::loop_changed() {
  post_(EventClass::line, line_.loop_closed() ? off_hook : on_hook);
  if (line_.loop_closed()) enter(active);
}

// Channel seizure and mark bits go ahead of the message.
void Channel::follow_generator() {
  cid_timer_.stop();
  cid_waiting_.clear();
  cid_sent_.clear();
  if (!is_on(Command::cid_control)) return;
  // Both lengths are in bits and are read only here, so they have to be written before the
  // generator is switched on: 300 + 180 bits delay the first byte by 400 ms.
  const unsigned preamble = setting(Command::cid_coefficients, 1) + setting(Command::cid_coefficients, 2);
  cid_timer_.start(preamble * bit_time, [this] { send_next_byte(); });
  // The request goes out at once, so that the host can deliver data while the preamble runs. Data
  // written earlier were dropped above.
  post_(EventClass::tone, data_wanted);
}

void Channel::take_caller_id(const Words& payload) {
  if (payload.size() < 2) return;
  for (size_t n = 1; n < payload.size(); ++n) {
    cid_waiting_.push_back(payload[n] >> 8);
    cid_waiting_.push_back(payload[n] & 0xFF);
  }
  // An odd byte count leaves the last word half used: for a count of 5, three words bring six
  // bytes and the sixth is dropped.
  const bool odd = payload[0] & 1;
  if (odd) cid_waiting_.pop_back();
}

// Only an active line passes the signal to the telephone.
void Channel::send_next_byte() {
  if (cid_waiting_.empty()) {
    // The line gets the message in one piece, when the queue has run dry. No timer is started
    // after that, so later bytes wait until the generator is switched on again, which discards
    // them.
    if (mode() == active) line_.send_caller_id(cid_sent_);
    return post_(EventClass::tone, buffer_empty);
  }
  cid_sent_.push_back(cid_waiting_.front());
  cid_waiting_.pop_front();
  cid_timer_.start(byte_time, [this] { send_next_byte(); });
  // Testing for equality asks once each time the queue drains past the mark. A message of four
  // bytes or fewer never triggers it.
  if (cid_waiting_.size() == low_water) post_(EventClass::tone, data_wanted);
}

}  // namespace sim::duslic
