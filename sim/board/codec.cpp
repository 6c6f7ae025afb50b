/*
 * Plays a codec chip behind a single command register. A written byte is either a command or,
 * while a write command is still short of its data, the next data byte; complete data goes to the
 * registers of the enabled channels, and a derived model is told through changed(). A read command
 * fills an answer that later bus reads take away byte by byte, directly or through the card's
 * latch. Resets empty the registers, and activation marks the enabled channels as running. The
 * script commands reach into the same state to inject faults.
 */
#include "sim/board/codec.h"

#include <algorithm>
#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim {
namespace {

using script::Arguments;

enum Order : uint8_t { software_reset = 0x02, hardware_reset = 0x04, no_operation = 0x06, activation = 0x0E };

constexpr uint16_t latch_register = 0x1080;
// A read command is the write command with this bit set: 0x40 writes a register and 0x41 reads it.
constexpr uint8_t read_bit = 0x01;
constexpr uint8_t status_clock_failed = 0x20;
constexpr uint8_t status_active = 0x40;
constexpr uint8_t alarm_clock_failed = 0x80;

// The number of data bytes of each register, by its write command.
const std::map<uint8_t, unsigned> common_registers{
    {0x40, 1}, {0x42, 1}, {0x44, 1},  {0x46, 1},  {0x4A, 1},  {0x50, 1}, {0x60, 1},
    {0x80, 2}, {0x82, 2}, {0x86, 14}, {0x88, 12}, {0x8A, 14}, {0x96, 2},
};
const std::map<uint8_t, unsigned> quad_registers{{0x52, 1}, {0x54, 1}, {0x70, 1}, {0x84, 15}, {0xC8, 1}};
const std::map<uint8_t, unsigned> dual_registers{
    {0x4C, 2}, {0x4E, 2}, {0x56, 1}, {0x68, 1},  {0x6C, 2}, {0x98, 10}, {0x9A, 5}, {0xC2, 4},
    {0xC6, 2}, {0xCA, 1}, {0xDE, 1}, {0xD2, 11}, {0xE0, 4}, {0xE4, 3},  {0xE6, 1},
};

}  // namespace

Codec::Codec(Card& card, const Wiring& wiring, std::optional<unsigned> place)
    : Device(card, place), wiring_(wiring), channels_(wiring.channels) {}

// With no read pending the chip leaves the bus alone: on a universal card the module codes show there.
std::optional<uint8_t> Codec::read(uint16_t offset) {
  // Reading has a side effect here: it uses up one byte of the answer.
  if (!wiring_.latched) return offset == wiring_.offset ? next_answer() : std::nullopt;
  // A latched codec needs two reads: the one at offset + 1 moves a byte into the latch without
  // answering, and the one at the latch register takes it out and leaves the latch empty.
  if (offset == wiring_.offset + 1) latch_ = next_answer();
  return offset == latch_register ? std::exchange(latch_, std::nullopt) : std::nullopt;
}

void Codec::write(uint16_t offset, uint8_t value) {
  if (offset != wiring_.offset) return;
  // While data is outstanding a byte is never taken for a command, whatever its value. After 0x80,
  // which has two data bytes, the second of them triggers store() and the byte after that is a
  // command again.
  if (!writing_) return start_command(value);
  received_.push_back(value);
  if (received_.size() == length_of(*writing_)) store(*std::exchange(writing_, std::nullopt), received_);
}

void Codec::reset_changed(bool held) {
  // The work is done on entering reset. Until the driver then sends a reset command itself,
  // unknown bytes pass without complaint, as they may be the tail of a broken-off command.
  if (!held) return;
  in_step_ = false;
  reset();
}

bool Codec::running() const {
  return std::all_of(channels_.begin(), channels_.end(),
                     [](const Channel& channel) { return channel.active; });
}

// The index is not checked, so it must lie below the length of that register.
std::optional<uint8_t> Codec::value(unsigned channel, uint8_t command, size_t index) const {
  const auto& registers = channels_[channel].registers;
  const auto found = registers.find(command);
  return found == registers.end() ? std::nullopt : std::optional(found->second[index]);
}

unsigned Codec::length_of(uint8_t command) const {
  for (const auto* registers : {&common_registers, dual() ? &dual_registers : &quad_registers}) {
    if (const auto found = registers->find(command); found != registers->end()) return found->second;
  }
  // Zero means that this kind of codec has no such register; start_command() relies on it.
  return 0;
}

void Codec::start_command(uint8_t command) {
  // A new command discards whatever is left unread of the previous answer.
  answer_.clear();
  received_.clear();
  if (command == no_operation) return;
  if (command == activation) return activate();
  if (command == hardware_reset || command == software_reset) {
    trace("codec %u reset", card().port(position(0)));
    in_step_ = true;
    // A reset command covers all channels, whether enabled or not.
    return reset();
  }

  const uint8_t target = command & ~read_bit;
  if (length_of(target) == 0) {
    if (in_step_) complain("codec %u: %02X is no command", card().port(position(0)), command);
  } else if (command == target) {
    writing_ = target;
  } else {
    answer_ = fetch(target);
    // The first byte is inverted, so 0x12 reads back as 0xED. The silent fault comes after it and
    // therefore wins.
    if (faults_.stuck_register == target) answer_.front() = ~answer_.front();
    if (faults_.silent) std::fill(answer_.begin(), answer_.end(), 0xFF);
  }
}

void Codec::store(uint8_t command, const Bytes& data) {
  // The enable mask belongs to the whole codec and decides which channels the later writes reach,
  // so it is kept outside the channels' registers.
  if (command == channel_enable) {
    enabled_ = data.front();
    return;
  }
  for (unsigned channel = 0; channel < channels_.size(); ++channel) {
    if (!enabled(channel)) continue;
    channels_[channel].registers[command] = data;
    changed(channel, command);
  }
  // The two-channel kind has no activation: its set-up ends with the system state, behind the mask.
  if (command == system_state && value(1, interrupt_mask)) activate();
}

void Codec::activate() {
  for (unsigned channel = 0; channel < channels_.size(); ++channel) {
    // The order matters: a disabled channel must not be marked by the exchange. A channel that is
    // already active is skipped, so it is traced once.
    if (!enabled(channel) || std::exchange(channels_[channel].active, true)) continue;
    trace("codec %u active tx %u rx %u law %s", card().port(position(channel)),
          value(channel, tx_time_slot).value_or(0), value(channel, rx_time_slot).value_or(0),
          (value(channel, functions).value_or(0) & 0x40) != 0 ? "mu" : "a");
  }
}

// Of several enabled channels, the lowest answers.
Codec::Bytes Codec::fetch(uint8_t command) {
  // Mask 0x0C makes channel 2 answer. With no channel enabled the search stops at the last one.
  unsigned channel = 0;
  while (channel + 1 < channels_.size() && !enabled(channel)) ++channel;

  // These registers are answered from live state instead of stored bytes. Signalling returns both
  // channels whatever the mask says.
  switch (command) {
    case channel_enable: return {enabled_};
    case alarms: return {faults_.clock_failed ? alarm_clock_failed : uint8_t{0}, 0};
    case signalling: return {read_signalling(0), read_signalling(1)};
    case slic_pins: return {read_pins(channel, value(channel, slic_pins).value_or(0xFF))};
    default: break;
  }

  Bytes data(length_of(command));
  // Bytes of a register that was not written read as 0.
  for (size_t i = 0; i < data.size(); ++i) data[i] = value(channel, command, i).value_or(0);
  // Status bits are laid over the stored direction without changing it: 0x0F reads as 0x4F once
  // the channel is active.
  if (command == slic_direction && channels_[channel].active) data.front() |= status_active;
  if (command == slic_direction && faults_.clock_failed) data.front() |= status_clock_failed;
  return data;
}

std::optional<uint8_t> Codec::next_answer() {
  // Having no answer differs from answering 0: it lets the card's identification show through.
  if (answer_.empty()) return std::nullopt;
  const uint8_t byte = answer_.front();
  answer_.erase(answer_.begin());
  return byte;
}

void Codec::reset() {
  enabled_ = 0x0F;
  // The clock failure is the one fault that a reset ends; the silent and stuck faults persist.
  faults_.clock_failed = false;
  writing_.reset();
  answer_.clear();
  latch_.reset();
  for (unsigned channel = 0; channel < channels_.size(); ++channel) clear(channel);
}

void Codec::clear(unsigned channel) {
  channels_[channel] = {};
  // Called after the registers are emptied, so a model that looks them up finds nothing.
  changed(channel, 0);
}

void Codec::install() {
  using Fault = std::function<void(Codec&, unsigned channel, const Arguments&)>;
  const auto define = [](const std::string& form, const std::string& purpose, const Fault& inject) {
    // Captures by copy, because the stored command outlives this call and the fault passed to it.
    script::define("codec <port> " + form, purpose, [=](const Arguments& a) {
      const board::LinePlace line = board::locate(a.number("port"));
      const Card* card = board::card(line.slot);
      for (Codec* codec : card != nullptr ? card->find<Codec>() : std::vector<Codec*>{}) {
        // A position below the codec's first wraps to a huge number and fails the size check. With
        // first position 8, port 74 is position 10 of slot 1 and so channel 2, while port 70
        // matches no channel here.
        const unsigned channel = line.position - codec->position(0);
        if (channel < codec->channels_.size()) return inject(*codec, channel, a);
      }
      // Reached for an empty slot as well, as the loop then runs over an empty list.
      throw script::BadScript("no codec serves this port");
    });
  };

  // The command is compared after its read bit is removed, so it has to be given in its write
  // form, 40 and not 41.
  define(
      "stuck <command:hex>", "makes the first byte of a register of the port's codec read back wrong",
      [](Codec& codec, unsigned, const Arguments& a) { codec.faults_.stuck_register = a.number("command"); });
  define("silent", "makes the port's codec answer every read with FF",
         [](Codec& codec, unsigned, const Arguments&) { codec.faults_.silent = true; });
  define("clock fails", "sets the clock failure flag of the port's codec until its next reset",
         [](Codec& codec, unsigned, const Arguments&) { codec.faults_.clock_failed = true; });
  define("mended", "ends the faults of the port's codec",
         [](Codec& codec, unsigned, const Arguments&) { codec.faults_ = {}; });
  define("cleared", "makes the port's channel lose its set-up",
         [](Codec& codec, unsigned channel, const Arguments&) { codec.clear(channel); });
  define("set <command:hex> <data:bytes>", "overwrites a register of the port's channel",
         [](Codec& codec, unsigned channel, const Arguments& a) {
           const uint8_t command = a.number("command");
           // value() indexes into the stored bytes unchecked, so a register must have its full
           // length. The bytes go in directly, without a changed() call to the model.
           if (a.bytes("data").size() != codec.length_of(command)) throw script::BadScript("wrong length");
           codec.channels_[channel].registers[command] = a.bytes("data");
         });
  define("show <command:hex>", "traces a register of the port's channel",
         [](Codec& codec, unsigned channel, const Arguments& a) {
           const auto& registers = codec.channels_[channel].registers;
           const auto found = registers.find(a.number("command"));
           trace("codec %u register %02X:%s", a.number("port"), a.number("command"),
                 found == registers.end() ? " unset" : hex(found->second).c_str());
         });
}

}  // namespace sim
