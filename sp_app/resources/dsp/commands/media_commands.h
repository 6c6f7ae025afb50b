// Commands that play to a channel or record from it. Each gives false when it could not be sent.
#pragma once

#include <optional>

#include "os/bytes.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

enum class MediaMode : uint8_t { voice = 0, recording = 1, playback = 2 };

// What the last mode command that was sent has made of each channel.
inline Table<DspChannel, MediaMode> media_mode;

// The codec of the side that faces the time switch.
constexpr uint8_t line_codec = 4;

bool mm_set_channel_vop_mode(DspChannel channel, uint8_t codec);
bool mm_set_channel_record_mode(DspChannel channel, uint8_t codec, uint8_t source_type);
bool mm_set_channel_stdplayback_mode(DspChannel channel, uint8_t codec, uint8_t destination_type);

// A block with a packet type gets two header words, which leave room for 234 bytes in place of 238.
bool mm_flow_syncdat(DspChannel channel, std::span<const uint8_t, 100> block,
                     std::optional<uint8_t> packet_type);
bool mm_flow_synceof(DspChannel channel, os::ConstBytes block, std::optional<uint8_t> packet_type);

bool mm_set_flowcon(DspChannel channel, bool enabled);

// The answers to the DSP's own blocks.
bool mm_flow_syncdat_resp(DspChannel channel);
bool mm_flow_synceof_resp(DspChannel channel);

}  // namespace sp
