/*
 * Bus writes are kept as raw bytes for each channel and group, and what a channel hears is worked
 * out from them afresh on every question. Listeners learn of it later: register writes, emit and
 * the tone generator call sources_changed, which sets a timer, and announce_changes then compares
 * each channel with what was last announced. source_of, hears and sound_on therefore already
 * answer for the new state while an announcement is pending.
 */
#include "sim/board/engine/time_switch.h"

#include <array>
#include <vector>

#include "sim/board/board.h"
#include "sim/board/engine/parts.h"
#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::engine {
namespace {

constexpr PhysicalAddress group_registers = 0x11C42000;
constexpr PhysicalAddress connection_memory = 0x11C44000;
constexpr PhysicalAddress control_memory = 0x11C46000;

constexpr unsigned group_count = 6;
// Groups start at 0, which is not this value, so a group whose register has not been written yet
// already joins its members.
constexpr uint8_t group_idle = 0x04;
constexpr uint8_t read_back = 0x80;  // in the last group's register

// With this bit set, the connection byte picks a generator output and the low four control bits
// are a level. Without it, bits 4 to 6 are a conference group or no_group, bit 3 mutes and bits 0
// to 2 are a pad: 0x72 hears a channel directly with pad 2, 0x23 is conference 2 with pad 3.
constexpr uint8_t from_generator = 0x80;
constexpr uint8_t muted = 0x08;
constexpr unsigned no_group = 7;
constexpr uint8_t idle = 0x78;
constexpr uint8_t tone_silent = 0xF8;
constexpr unsigned generator_outputs = 32;

// A change is heard a frame after the last write, so the writes for one channel count as one.
constexpr Nanoseconds frame_time = microseconds(125);

struct Wiring {
  const char* name;
  unsigned first;
  unsigned count;
  unsigned first_channel;
};

constexpr Wiring ports[] = {{"port", 0, 8, 0x80},   {"port", 16, 4, 0x88},  {"port", 32, 4, 0xA2},
                            {"port", 48, 1, 0xA1},  {"port", 52, 1, 0xA0},  {"port", 64, 32, 0x20},
                            {"port", 96, 32, 0x00}, {"port", 128, 64, 0x40}};
constexpr Wiring resources[] = {{"cid", 0, 6, dsp_channel(12)},
                                {"receiver", 0, 4, receiver_channel(0)},
                                {"receiver", 4, 10, dsp_channel(18)}};

struct SwitchChannel {
  uint8_t connection = 0;
  uint8_t control = idle;
  std::optional<uint8_t> stuck_at;
  Sound emitted;

  // As last announced
  Source source;
  Sound sound;
};

std::array<SwitchChannel, channel_count> channels;
std::array<uint8_t, group_count> groups{};
std::vector<std::function<void(unsigned, Sound)>> listeners;
Timer settling;

std::string name_of(unsigned channel) {
  for (const std::span<const Wiring> table : {std::span<const Wiring>(ports), {resources}}) {
    for (const Wiring& run : table) {
      // In unsigned arithmetic a channel below the run wraps to a huge number, so one comparison
      // checks both ends.
      if (channel - run.first_channel < run.count)
        return format("%s %u", run.name, run.first + channel - run.first_channel);
    }
  }
  return format("channel %02X", channel);
}

std::string describe(const Source& source) {
  switch (source.kind) {
    case Source::Kind::channel: return format("%s pad %u", name_of(source.number).c_str(), source.pad);
    case Source::Kind::conference: return format("conference %u pad %u", source.number, source.pad);
    case Source::Kind::generator:
      if (const char digit = generator_output(source.number).digit)
        return format("digit %c level %u", digit, source.pad);
      return format("tone %u level %u", source.number, source.pad);
    default: return "nothing";
  }
}

void trace_source(unsigned channel) {
  trace("hears %s <- %s", name_of(channel).c_str(), describe(source_of(channel)).c_str());
}

void announce_changes() {
  for (unsigned number = 0; number < channel_count; ++number) {
    SwitchChannel& channel = channels[number];
    // Nothing is missed here, because an idle channel has no source and hears silence. One that
    // has just gone idle still holds its old source, so it passes once more and the change is
    // noticed.
    if (channel.control == idle && channel.source.kind == Source::Kind::nothing) continue;

    const Source source = source_of(number);
    if (std::exchange(channel.source, source) != source) trace_source(number);
    const Sound sound = sound_on(number);
    // A new source with the same sound, such as another channel sending the same digit, is traced
    // but not passed on.
    if (std::exchange(channel.sound, sound) == sound) continue;
    // A listener must not call on_sound from here, as growing the vector would invalidate this
    // loop.
    for (const auto& listener : listeners) listener(number, sound);
  }
}

class Registers : public board::EngineDevice {
 public:
  std::optional<uint8_t> read(PhysicalAddress address) override {
    if (address - connection_memory >= channel_count) return std::nullopt;
    if (groups.back() != read_back) complain("switch: %08X is read outside the read-back mode", address);
    const SwitchChannel& channel = channels[address - connection_memory];
    return channel.stuck_at.value_or(channel.connection);
  }

  void write(PhysicalAddress address, uint8_t value) override {
    if (address - group_registers < group_count) {
      groups[address - group_registers] = value;
    } else if (address - connection_memory < channel_count) {
      channels[address - connection_memory].connection = value;
    } else if (const unsigned at = address - control_memory; at >= 2 * channel_count) {
      return;
    } else if (at % 2 == 0) {
      // Each channel has two bytes, the control byte first: offset 0x0A is the control byte of
      // channel 5.
      channels[at / 2].control = value;
    } else if (value != 0) {
      complain("switch: the second control byte of channel %02X is %02X", at / 2, value);
    }
    sources_changed();
  }
};

void define_commands() {
  using script::Arguments;
  script::define("hears port <port>", "traces what a port hears now", [](const Arguments& a) {
    const auto channel = port_channel(a.number("port"));
    if (!channel) throw script::BadScript("that port has no channel of its own");
    trace_source(*channel);
  });
  script::define("hears channel <channel:0..255>", "traces what a channel hears now",
                 [](const Arguments& a) { trace_source(a.number("channel")); });
  script::define("switch word <channel:0..255> stuck <value:hex>", "makes a connection word stick",
                 [](const Arguments& a) {
                   channels[a.number("channel")].stuck_at = a.number("value");
                   sources_changed();
                 });
  script::define("switch word <channel:0..255> free", "mends a connection word", [](const Arguments& a) {
    channels[a.number("channel")].stuck_at.reset();
    sources_changed();
  });
}

}  // namespace

std::optional<unsigned> port_channel(unsigned port) {
  for (const Wiring& run : ports) {
    if (port - run.first < run.count) return run.first_channel + port - run.first;
  }
  return std::nullopt;
}

Source source_of(unsigned channel) {
  const uint8_t control = channels[channel].control;
  const unsigned connection = channels[channel].stuck_at.value_or(channels[channel].connection);
  if (control & from_generator) {
    const unsigned output = connection % generator_outputs;
    // An output that is silent at the moment counts as no source, so a tone's pauses can show up
    // as changes of source.
    if (control == tone_silent || generator_output(output) == Sound{}) return {};
    return {Source::Kind::generator, output, control & 0x0FU};
  }
  // Tested after the generator case, where this bit belongs to the level: 0x8A is level 10, not
  // muted.
  if (control & muted) return {};

  const unsigned group = control >> 4;
  const unsigned pad = control & 0x07;
  if (group == no_group) return {Source::Kind::channel, connection, pad};
  // Group 6 does not exist, and the range test must come first to keep the index inside the array.
  if (group >= group_count || groups[group] == group_idle) return {};
  return {Source::Kind::conference, group, pad};
}

// In a conference the talker must have the same group as its own source, so a muted channel is not
// heard there, and no channel hears itself. For a direct connection the talker's control byte does
// not matter.
bool hears(unsigned listener, unsigned talker) {
  const Source source = source_of(listener);
  if (source.kind == Source::Kind::channel) return source.number == talker;
  if (source.kind != Source::Kind::conference || listener == talker) return false;
  const Source other = source_of(talker);
  return other.kind == source.kind && other.number == source.number;
}

Sound sound_on(unsigned channel) {
  const Source source = source_of(channel);
  if (source.kind == Source::Kind::generator) return generator_output(source.number);
  if (source.kind == Source::Kind::channel) return channels[source.number].emitted;
  for (unsigned talker = 0; source.kind == Source::Kind::conference && talker < channel_count; ++talker) {
    // Sounds are not mixed: of several talkers in a conference, the one with the lowest channel
    // number wins.
    if (channels[talker].emitted != Sound{} && hears(channel, talker)) return channels[talker].emitted;
  }
  return {};
}

void emit(unsigned channel, Sound sound) {
  channels[channel].emitted = sound;
  sources_changed();
}

// Nothing takes a listener off again, so what it captures must stay valid for as long as changes
// are announced.
void on_sound(std::function<void(unsigned, Sound)> listener) { listeners.push_back(std::move(listener)); }

// Writes may come without a break, as in the pattern test; they must not put the announcement off for ever.
void sources_changed() {
  constexpr Nanoseconds longest_delay = milliseconds(5);
  static Nanoseconds first_change = 0;
  if (!settling.running()) first_change = now();
  // Calls restart the frame until 5 ms after the first one; later ones let the timer run out. With
  // a write every 100 microseconds, the last restart comes just before 5 ms and the announcement
  // by 5.125 ms.
  if (now() - first_change < longest_delay) settling.start(frame_time, announce_changes);
}

void install() {
  static Registers registers;
  board::attach(registers);
  define_commands();
  install_generator();
  install_receivers();
  install_relays();
}

}  // namespace sim::engine
