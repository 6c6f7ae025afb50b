#include "sp_app/resources/dsp/commands/media_commands.h"

#include "sp_app/resources/dsp/commands/command.h"

namespace sp {
namespace {

// By codec.
constexpr uint16_t playback_words[] = {0, 0, 0, 0, 20, 20, 270, 0, 200, 50, 0, 0, 0, 0, 0, 110, 70, 40};

constexpr uint16_t mode_word(uint8_t codec, MediaMode mode) { return codec << 8 | os::raw(mode); }

bool enter_mode(DspChannel channel, MediaMode mode, bool sent) {
  if (sent) media_mode[channel] = mode;
  return sent;
}

Command& add_block(Command& command, std::optional<uint8_t> packet_type, size_t size_word,
                   os::ConstBytes block) {
  if (packet_type) command.words(*packet_type, 0);
  return command.words(0, 0, 1, size_word).bytes(block);
}

}  // namespace

bool mm_set_channel_vop_mode(DspChannel channel, uint8_t codec) {
  const bool sent =
      Command(channel, FunctionCode::channel_mode, general_index)
          .words(mode_word(codec, MediaMode::voice), codec << 8)
          .send(" [DSP_API](%2d) mm_set_channel_vop_mode()  Function : ERROR! (codec = %d, KeepGoing=0) \n",
                channel.value, codec);
  return enter_mode(channel, MediaMode::voice, sent);
}

bool mm_set_channel_record_mode(DspChannel channel, uint8_t codec, uint8_t source_type) {
  const bool sent = Command(channel, FunctionCode::channel_mode, general_index)
                        .words(mode_word(line_codec, MediaMode::recording), codec << 8 | source_type)
                        .send(
                            " [DSP_API](%2d) mm_set_channel_record_mode()  Function : ERROR! (codec=%d, "
                            "src_type=%d, KeepGoing=0) \n",
                            channel.value, codec, source_type);
  return enter_mode(channel, MediaMode::recording, sent);
}

bool mm_set_channel_stdplayback_mode(DspChannel channel, uint8_t codec, uint8_t destination_type) {
  if (codec >= std::size(playback_words)) return false;
  const bool sent =
      Command(channel, FunctionCode::channel_mode, general_index)
          .words(mode_word(codec, MediaMode::playback), (line_codec << 8) + (destination_type << 4),
                 playback_words[codec])
          .send(
              " [DSP_API](%2d) mm_set_channel_stdplayback_mode()  Function : ERROR! (codec=%d, dst_type=%d, "
              "KeepGoing=0) \n",
              channel.value, codec, destination_type);
  return enter_mode(channel, MediaMode::playback, sent);
}

bool mm_flow_syncdat(DspChannel channel, std::span<const uint8_t, 100> block,
                     std::optional<uint8_t> packet_type) {
  constexpr size_t announced_size = 200;
  Command command(channel, FunctionCode::SYNCDAT, general_index);
  return add_block(command, packet_type, announced_size, block)
      .send(
          " [DSP_API](%2d) mm_flow_syncdat()  Function : SYNCDAT ERROR! (pkt_type=%d, is_header=%d, "
          "KeepGoing=0) \n",
          channel.value, packet_type.value_or(0), packet_type.has_value());
}

bool mm_flow_synceof(DspChannel channel, os::ConstBytes block, std::optional<uint8_t> packet_type) {
  Command command(channel, FunctionCode::SYNCEOF, general_index);
  return add_block(command, packet_type, block.size(), block)
      .send(
          " [DSP_API](%2d) mm_flow_synceof()  Function : SYNCEOF ERROR! (pkt_len=%zu, pkt_type=%d, "
          "is_header=%d, KeepGoing=0) \n",
          channel.value, block.size(), packet_type.value_or(0), packet_type.has_value());
}

bool mm_set_flowcon(DspChannel channel, bool enabled) {
  return Command(channel, FunctionCode::SET_FLOWCON, general_index)
      .words(enabled, 0)
      .send(
          " [DSP_API](%2d) char_mm_set_flowcon()  Function : SET_FLOWCON ERROR! (enabled=%d, KeepGoing=0) \n",
          channel.value, enabled);
}

bool mm_flow_syncdat_resp(DspChannel channel) {
  return Command(channel, FunctionCode::SYNCDAT, general_index, DspType::flow_response)
      .words(0)
      .send(" [DSP_API](%2d) mm_flow_syncdat_resp()  Function : SYNCDAT RESPONSE ERROR! (KeepGoing=0) \n",
            channel.value);
}

bool mm_flow_synceof_resp(DspChannel channel) {
  return Command(channel, FunctionCode::SYNCEOF, general_index, DspType::flow_response)
      .words(0)
      .send(" [DSP_API](%2d) mm_flow_synceof_resp()  Function : SYNCEOF RESPONSE ERROR! (KeepGoing=0) \n",
            channel.value);
}

}  // namespace sp
