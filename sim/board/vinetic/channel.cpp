/*
 * Stores each command's payload under its code and derives the line's state from what is stored.
 * Writes of the line command, the hook timing and the sequencer control act at once; other
 * payloads just wait until something reads them. Loop changes go from the line to the
 * discriminator, whose findings come back through found and leave as events through the sink.
 * Changes of mode or lamp pass through blink, which ends in drive, where the line gets its new
 * state.
 */
#include "sim/board/vinetic/channel.h"

#include <algorithm>

namespace sim::vinetic {
namespace {

constexpr uint32_t measurement = code(1, 0, 2);
constexpr uint32_t lamp_timing = code(1, 0, 6);
constexpr uint32_t line_command = code(1, 0, 7);
constexpr uint32_t hook_timing = code(6, 1, 5);
constexpr uint32_t dtmf_control = code(6, 2, 4);
constexpr uint32_t sequencer_control = code(6, 7, 23);
constexpr uint32_t sequencer_buffer = code(6, 7, 25);

constexpr uint32_t status_event = code(9, 1, 0);
constexpr uint32_t hook_event = code(9, 1, 2);
constexpr uint32_t dtmf_event = code(9, 2, 0);
constexpr uint32_t sequencer_event = code(9, 7, 10);

constexpr uint32_t enabled = 0x80000000;
constexpr uint32_t reversed_polarity = 0x80000000;
constexpr uint32_t lamp_wanted = 0x08000000;
constexpr uint32_t valid_tone = 0x10;
enum SequencerEnd : uint8_t { finished = 0, answered = 1 };
enum GroundKey : uint8_t { high_begins = 3, low_begins = 4, high_ends = 12, low_ends = 13 };

constexpr Nanoseconds lamp_unit = milliseconds(25);
constexpr uint8_t lamp_steady = 0xFF;
constexpr Nanoseconds caller_id_time = milliseconds(700);
constexpr size_t caller_id_framing = 3;  // type, length and checksum

// Rounded away from zero, so that a reader who truncates gets the volts back.
int sample_of(int volts) { return (volts * 32768 + (volts < 0 ? -143 : 143)) / 144; }

}  // namespace

Channel::Channel(const Card& card, unsigned number, EventSink sink)
    : number_(number),
      sink_(std::move(sink)),
      line_(card, number),
      discriminator_([this](uint8_t finding) { found(finding); }) {
  // The loop is reported even while the discriminator is stopped; sense then ignores it, and
  // set_discriminator passes the current state when it starts.
  line_.on_loop_change = [this] { discriminator_.sense(line_.loop_closed()); };
  line_.on_tone_dial = [this](char key) { hear(key); };
}

void Channel::reset() {
  settings_.clear();
  discriminator_.stop();
  caller_id_timer_.stop();
  // With the settings gone the line command reads as zero, so this sets the mode to disabled,
  // stops the lamp timer and drives the line accordingly.
  set_line();
}

void Channel::write(uint32_t command, const Bytes& payload) {
  // The payload must be stored first, because the set functions below read it back through word.
  settings_[command] = payload;
  if (command == line_command) set_line();
  if (command == hook_timing) set_discriminator();
  if (command == sequencer_control) set_sequencer();
}

Bytes Channel::read(uint32_t command) const {
  if (command != measurement) return settings_.contains(command) ? settings_.at(command) : Bytes{};
  Bytes values;
  // Each value goes out as 16 bits, high byte first. At -29 volts the sample is -950415 / 144 =
  // -6600, sent as E6 38.
  for (const int value : {sample_of(ring_volts), sample_of(tip_volts), 0, 0, 0, temperature}) {
    values.push_back(value >> 8);
    values.push_back(value);
  }
  return values;
}

void Channel::ground_key(bool high, bool present) {
  raise(status_event, present ? (high ? high_begins : low_begins) : (high ? high_ends : low_ends));
}

uint32_t Channel::word(uint32_t command, unsigned number) const {
  Bytes payload = read(command);
  // Words count from 1, and zeros fill up a short payload, so a word that was never written reads
  // as 0. Word 2 of a four-byte payload is therefore 0.
  payload.resize(4 * number);
  uint32_t value = 0;
  for (const uint8_t byte : std::span(payload).last(4)) value = value << 8 | byte;
  return value;
}

// The channel number goes into the header from bit 16 up, where Chip::execute also looks for it in
// a command.
void Channel::raise(uint32_t event, uint32_t value) const { sink_(event | number_ << 16, value); }

// The generator never runs into a lifted handset.
void Channel::set_line() {
  // The mode is the low four bits of the upper half. A command of 08010000 gives mode 1,
  // generating, with the lamp wanted, so the lamp lights and the line doesn't ring.
  mode_ = word(line_command, 1) >> 16 & 0x0F;
  if (mode_ == generating && discriminator_.is_off_hook()) mode_ = active;
  blink(mode_ == generating && (word(line_command, 1) & lamp_wanted));
}

void Channel::drive() {
  const uint32_t command = word(line_command, 1);
  // One generator mode serves both uses: it rings unless the command wants the lamp. An unfitted
  // SLIC leaves the line unfed in every mode.
  line_.drive({.fed = fitted && mode_ != disabled,
               .ringing = mode_ == generating && !(command & lamp_wanted),
               .reversed = (command & reversed_polarity) != 0,
               .lamp = lamp_lit_});
}

// Also ends the blinking, when the generator no longer feeds the lamp.
void Channel::blink(bool lit) {
  const uint8_t on_time = word(lamp_timing, 2) >> 8;
  const uint8_t off_time = word(lamp_timing, 2);
  const bool feeds_lamp = mode_ == generating && (word(line_command, 1) & lamp_wanted);
  lamp_lit_ = lit;
  lamp_timer_.stop();
  // A steady or zero time starts no timer, so the lamp keeps the state it was given. Otherwise
  // each expiry calls blink with the opposite state; an on time of 20 lasts 20 * 25 = 500 ms.
  if (feeds_lamp && on_time != lamp_steady && on_time != 0 && off_time != 0) {
    lamp_timer_.start((lit ? on_time : off_time) * lamp_unit, [this, lit] { blink(!lit); });
  }
  drive();
}

// New times count only from a start.
void Channel::set_discriminator() {
  if (!(word(hook_timing, 1) & enabled)) return discriminator_.stop();
  if (discriminator_.running()) return;
  const auto high = [this](unsigned number) { return milliseconds(word(hook_timing, number) >> 16); };
  const auto low = [this](unsigned number) { return milliseconds(word(hook_timing, number) & 0xFFFF); };
  discriminator_.start({.off_hook = high(5),
                        .on_hook = low(5),
                        .shortest_pulse = high(4),
                        .longest_pulse = low(4),
                        .shortest_flash = low(2),
                        .longest_flash = low(3)},
                       line_.loop_closed());
}

// While it sends, the sequencer reports an answer in place of the line module.
void Channel::found(uint8_t finding) {
  if (finding == HookDiscriminator::off_hook) {
    // The stored line command may still say generating, so the mode is overridden here. set_line
    // does the same for commands that arrive while the handset is off the hook.
    mode_ = active;
    blink(false);
    if (caller_id_timer_.running()) {
      caller_id_timer_.stop();
      return raise(sequencer_event, answered);
    }
  }
  raise(hook_event, finding);
}

void Channel::hear(char key) const {
  // The low bits hold the key's place in the string: 5 is reported as 15 hex, and # at place 11 as
  // 1B hex.
  if (word(dtmf_control, 1) & enabled)
    raise(dtmf_event, valid_tone | std::string_view("0123456789*#ABCD").find(key));
}

void Channel::set_sequencer() {
  // Any write to the control ends a caller ID in progress without a finished event; one with the
  // enable bit starts the full time again.
  caller_id_timer_.stop();
  if (word(sequencer_control, 1) & enabled)
    caller_id_timer_.start(caller_id_time, [this] { end_caller_id(); });
}

// Only an active line carries the signal.
void Channel::end_caller_id() {
  const Bytes buffer = read(sequencer_buffer);
  // The size check also makes sure that the length byte at index 1 exists. A length of 20 sends 23
  // bytes, or the whole buffer if it is shorter.
  if (mode_ == active && buffer.size() >= caller_id_framing) {
    line_.send_caller_id(std::span(buffer).first(std::min(buffer.size(), buffer[1] + caller_id_framing)));
  }
  // The end is reported even when nothing could be sent.
  raise(sequencer_event, finished);
}

}  // namespace sim::vinetic
