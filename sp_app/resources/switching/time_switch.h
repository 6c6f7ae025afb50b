// The time switch: 256 channels, each of which hears one source.
#pragma once

#include <optional>

#include "sp_app/core/port_maps.h"

namespace sp {

// A channel's control byte says how it uses its source. The low bits take a pad or a tone level.
namespace tsw_control {
constexpr uint8_t connected = 0x70;
constexpr uint8_t idle = 0x78;  // the source is the channel itself
constexpr uint8_t tone = 0xF0;  // the source is an output of the tone generator
constexpr uint8_t tone_silent = 0xF8;
constexpr uint8_t pad_bits = 0x07;
constexpr uint8_t short_pad_bits = 0x03;
constexpr uint8_t level_bits = 0x0F;
}  // namespace tsw_control

constexpr PhysicalAddress DSP_TSW_PORT = 0x11C44000;     // a connection word for each channel
constexpr PhysicalAddress DSP_TSW_CONTROL = 0x11C46000;  // two control bytes for each channel

constexpr Range all_channels{Channel{0}, Channel::count};

// A channel's last lasting connection. Cadences and digit senders borrow a channel without changing
// this entry, and give the channel back from it.
struct tsw_map_entry {
  uint8_t source;
  uint8_t mode;  // the control byte without its pad
  uint8_t pad;
  uint8_t conference;  // a member's mode, else 0

  uint8_t control() const { return mode | (pad & tsw_control::pad_bits); }
};

inline Table<Channel, tsw_map_entry> tswmap;

// The registers alone: these leave tswmap as it is.
void write_source(Channel channel, uint8_t source);
void write_control(Channel channel, uint8_t control);
void write_connection(Channel channel, uint8_t source, uint8_t control);
void write_idle(Channel channel);

// write_connection for the main loop, which traces it and leaves the control byte in CONN1_DATA.
void SP_TRAP_TSW(Channel listener, uint8_t source, uint8_t control);
inline uint8_t CONN1_DATA = 0;

// Lasting connections: the registers and tswmap.
void connect(Channel listener, Channel talker, uint8_t pad);
void disconnect(Channel channel);

// The same to and from a shared resource, which is never padded; tswmap keeps the pad that it has.
void connect_resource(Channel listener, Channel talker);
void disconnect_resource(Channel channel);

// Most switching commands index the maps with the MP's port as it stands, without FIRST_PORT taken off.
std::optional<LocalPort> unshifted_port(SystemPort port);

// Nothing for a port beyond the maps, and no_channel for one that has no channel.
std::optional<Channel> channel_map_entry(SystemPort port);

// The switch takes a channel number's low byte, so a port without a channel addresses channel 255.
constexpr Channel addressed(Channel entry) { return Channel(entry.value % Channel::count); }
std::optional<Channel> channel_of(SystemPort port);

// The pattern test, which the console starts and stops. It destroys every connection.
enum class SwitchTest : uint8_t { idle, requested, running };
inline SwitchTest selfTSWTestStart = SwitchTest::idle;
inline uint32_t TswTestCount = 0;

}  // namespace sp
