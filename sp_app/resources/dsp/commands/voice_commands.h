// Commands that set up a voice channel. Each gives false when it could not be sent.
#pragma once

#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

// The low bits of the voice options name the codec.
enum class VoiceCodec : uint8_t { a_law = 0, mu_law = 1 };
enum class VoiceFlag : bool { off, on };
bool mm_set_voice_options(DspChannel channel, VoiceCodec codec, VoiceFlag flag);

enum class RtpPayload : uint8_t { pcmu = 0, pcma = 8 };
bool mm_enable_rtp(DspChannel channel, RtpPayload payload);
bool mm_enable_foip(DspChannel channel);
bool mm_enable_signaling(DspChannel channel);
bool mm_disable_rtp(DspChannel channel);

bool mm_enable_echo_cancelor(DspChannel channel, bool on);
bool mm_enable_dual_echo_cancelor(DspChannel channel);
bool mm_dual_echo_tuning(DspChannel channel);  // from DEC_Tunning_Parameter

bool mm_set_rpph_params(DspChannel channel);

// A gain is given in dB plus unity_gain, and is held to the DSP's range of -14 to +6 dB.
constexpr uint16_t unity_gain = 32;
bool mm_set_dgain(DspChannel channel, uint16_t first_gain, uint16_t second_gain);

bool mm_config_dtmf_options(DspChannel channel);
bool mm_set_contry_code(DspChannel channel, uint8_t country_index);
bool mm_tone_indication_control(DspChannel channel, bool first_switch, bool second_switch);

}  // namespace sp
