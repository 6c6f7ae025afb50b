// The time switch with its conference bridge. There are no audio samples: the switch answers what a channel
// hears, and carries digits and call-progress tones as such.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "sim/board/engine/sound.h"

namespace sim::engine {

constexpr unsigned channel_count = 256;

// How the board is wired. A port's channel is that on an ordinary card, not the time slot of a span.
std::optional<unsigned> port_channel(unsigned port);
constexpr unsigned dsp_channel(unsigned number) { return 0x80 + number; }  // of DSP channels 12 to 27
constexpr unsigned receiver_channel(unsigned receiver) { return 0xA8 + receiver; }

struct Source {
  enum class Kind { nothing, channel, generator, conference };

  Kind kind = Kind::nothing;
  unsigned number = 0;  // of the channel, the generator output or the group
  unsigned pad = 0;     // or the tone level

  bool operator==(const Source&) const = default;
};

Source source_of(unsigned channel);

// Whether the talker's speech reaches the listener, directly or in a conference.
bool hears(unsigned listener, unsigned talker);

// What the device on a channel sends into the switch from now on; Sound{} is silence.
void emit(unsigned channel, Sound sound);

Sound sound_on(unsigned channel);

// Called whenever another sound, or silence, reaches a channel: once for each digit and each burst of a tone.
void on_sound(std::function<void(unsigned channel, Sound sound)> listener);

// Fits the whole switching device: switch, tone generator, hardware receivers and the misc board's relays.
void install();

}  // namespace sim::engine
