#include "sp_app/resources/dsp/commands/voice_commands.h"

#include <algorithm>

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/commands/command.h"
#include "sp_app/resources/dsp/echo_settings.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

namespace command_index {
constexpr uint8_t voice_idle = 1;
constexpr uint8_t gain = 3;
constexpr uint8_t echo = 4;
constexpr uint8_t rpph = 5;
constexpr uint8_t voice_options = 6;
constexpr uint8_t tone_indication = 10;
constexpr uint8_t other_idle = 12;
constexpr uint8_t rtp = 15;
constexpr uint8_t other_media = 16;
constexpr uint8_t media_off = 17;
constexpr uint8_t country = 18;
constexpr uint8_t echo_tuning = 19;
}  // namespace command_index

enum class Media : uint16_t { off = 0, rtp = 1, fax = 2, signalling = 7 };

// In tenths of a dB.
constexpr int16_t Gain_Tbl(uint16_t gain) { return 10 * std::clamp(gain - unity_gain, -14, 6); }

void add_tuning_pairs(Command& command) {
  const EchoTuning& p = DEC_Tunning_Parameter;
  constexpr size_t short_form_word = 2;
  if (p[short_form_word] == 1) {
    command.words(0x30, p[0]).words(0x36, p[1]);
    return;
  }
  const std::array<int32_t, 2> pairs[] = {
      {0, p[6]},   {1, 1},      {4, p[7]},   {5, 0},      {6, p[4]},   {7, 1},      {10, p[5]},  {11, 0},
      {12, p[8]},  {14, p[9]},  {15, p[12]}, {17, p[13]}, {16, p[10]}, {18, p[11]}, {19, p[14]}, {20, p[15]},
      {21, p[16]}, {22, p[17]}, {26, p[18]}, {28, p[19]}, {30, p[20]}, {13, p[24]},
  };
  for (const auto& [identifier, value] : pairs) command.words(identifier, value);
}

}  // namespace

bool mm_set_voice_options(DspChannel channel, VoiceCodec codec, VoiceFlag flag) {
  const uint16_t options = 0x3C30 | os::raw(codec) | (flag == VoiceFlag::off ? 0x08 : 0);
  return Command(channel, FunctionCode::voice_options, command_index::voice_options)
      .words(options, 0x3C00, 1, 0, 1)
      .send(" [DSP_API](%2d) mm_set_voice_option()  Function : Fail to Set Voice Options(KeepGoing=0) \n",
            channel.value);
}

bool mm_enable_rtp(DspChannel channel, RtpPayload payload) {
  constexpr uint8_t rtp_version_2 = 0x80;
  constexpr size_t rest_of_header = 5;
  const uint16_t header_start = (os::raw(payload) & 0x7F) << 8 | rtp_version_2;
  return Command(channel, FunctionCode::enable_media, command_index::rtp)
      .words(Media::rtp, header_start)
      .zero_words(rest_of_header)
      .send(" [DSP_API](%2d) mm_enable_rtp()  Function : Fail to Enable RTP(codecfifo=%x, KeepGoing=0) \n",
            channel.value, header_start);
}

bool mm_enable_foip(DspChannel channel) {
  return Command(channel, FunctionCode::enable_media, command_index::other_media)
      .words(Media::fax)
      .send(" [DSP_API](%2d) mm_enable_foip()  Function : Fail to Enable RTP(KeepGoing=0) \n", channel.value);
}

bool mm_enable_signaling(DspChannel channel) {
  return Command(channel, FunctionCode::enable_media, command_index::other_media)
      .words(Media::signalling)
      .send(" [DSP_API](%2d) mm_enable_signaling()  Function : Fail to Enable SIGNALING(KeepGoing=0) \n",
            channel.value);
}

bool mm_disable_rtp(DspChannel channel) {
  Command command(channel, FunctionCode::enable_media, command_index::media_off);
  const bool sent =
      command.words(Media::off)
          .send(" [DSP_API](%2d) mm_disable_rtp()  Function : Fail to Disable RTP(KeepGoing=0) \n",
                channel.value);

  dsp_call_rec& call = call_info[channel];
  const bool plain_voice = call.kind == CallKind::voice && call.second_state == 0;
  call.command_index = plain_voice ? command_index::voice_idle : command_index::other_idle;
  return sent;
}

bool mm_enable_echo_cancelor(DspChannel channel, bool on) {
  return Command(channel, FunctionCode::echo_canceller, command_index::echo)
      .words(on ? 0x9007 : 0)
      .send(
          " [DSP_API](%2d) mm_enable_echo_cancelor()  Function : Fail to Set the Echo Cancelor(KeepGoing=0) "
          "\n",
          channel.value);
}

bool mm_enable_dual_echo_cancelor(DspChannel channel) {
  trace_dsp(" [DSP_API] (%d) mm_enable_dual_echo_cancelor() function Start : \n", channel.value);
  const bool sent = Command(channel, FunctionCode::dual_echo_canceller, command_index::echo)
                        .words(0x100F)
                        .show_para()
                        .send();
  trace_dsp(" [DSP_API](%2d) mm_enable_dual_echo_cancelor()  Function : %s(  KeepGoing=%x) \n", channel.value,
            sent ? " SUCCESS" : "Fail to control Dual-Filter EC control ", sent);
  return sent;
}

bool mm_dual_echo_tuning(DspChannel channel) {
  Command command(channel, FunctionCode::dual_echo_tuning, command_index::echo_tuning);
  add_tuning_pairs(command.words(1));
  const bool sent = command.show_para().send();
  trace_dsp(" [DSP_API](%2d) mm_dual_echo_tuning()  Function : %s(  KeepGoing=%x) \n", channel.value,
            sent ? " SUCCESS" : "Fail to Tune Dual-Filter EC control ", sent);
  return sent;
}

bool mm_set_rpph_params(DspChannel channel) {
  return Command(channel, FunctionCode::rpph_params, command_index::rpph)
      .words(0, 200, 0, 10000, 0, 500, 0)
      .send(" [DSP_API](%2d) mm_set_rpph_params()  Function : Fail to Set RPPH paras(KeepGoing=0) \n",
            channel.value);
}

bool mm_set_dgain(DspChannel channel, uint16_t first_gain, uint16_t second_gain) {
  return Command(channel, FunctionCode::digital_gain, command_index::gain)
      .words(Gain_Tbl(second_gain), Gain_Tbl(first_gain))
      .send(" [DSP_API](%2d) mm_set_dgain()  Function : Fail to Set the Digital Gain(KeepGoing=0) \n",
            channel.value);
}

bool mm_config_dtmf_options(DspChannel channel) {
  constexpr uint16_t detection_on = 1;
  return Command(channel, FunctionCode::dtmf_options, general_index)
      .words(detection_on)
      .send(
          " [DSP_API](%2d) mm_config_dtmf_detection()  Function : Fail to Set DTMF Detect "
          "Option(DTMF_detection=%x, KeepGoing=0) \n",
          channel.value, detection_on);
}

bool mm_set_contry_code(DspChannel channel, uint8_t country_index) {
  constexpr unsigned copies = 5;
  Command command(channel, FunctionCode::channel_country, command_index::country);
  for (unsigned i = 0; i < copies; ++i) command.words(country_index);
  if (command.show_para().send()) return true;
  rtl_printf(
      " [DSP_API](%2d) mm_set_contry_code()  Function : Fail to Set Contry Code(Code = %d, KeepGoing=0) \n",
      channel.value, country_index);
  return false;
}

bool mm_tone_indication_control(DspChannel channel, bool first_switch, bool second_switch) {
  const uint16_t indications = (first_switch ? 0x41 : 0) | (second_switch ? 0 : 0x32);
  return Command(channel, FunctionCode::tone_indication, command_index::tone_indication)
      .words(indications)
      .send(
          " [DSP_API](%2d) mm_tone_indication_control()  Function : Fail to Set TONE Indication "
          "Option(TONE Indication=%x, KeepGoing=0) \n",
          channel.value, indications);
}

}  // namespace sp
