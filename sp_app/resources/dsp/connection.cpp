#include "sp_app/resources/dsp/connection.h"

#include "sp_app/resources/dsp/commands/device_commands.h"
#include "sp_app/resources/dsp/commands/voice_commands.h"
#include "sp_app/resources/dsp/echo_settings.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

bool set_voice_options(const StepTrace& step, VoiceCodec codec, VoiceFlag flag) {
  return step("mm_set_voice_options    ", mm_set_voice_options(step.channel, codec, flag));
}

bool set_echo_canceller(DspChannel channel) {
  const bool dual = wants_dual_canceller();
  const bool sent = dual ? mm_enable_dual_echo_cancelor(channel)
                         : mm_enable_echo_cancelor(channel, echo_type.single_canceller == 1);
  if (!sent) {
    trace_dsp(" [DSP_MAIN](%02d) PARAM : Set %s is fail(ret=0xffffffff) \n", channel.value,
              dual ? "Dual_EC" : "EC");
  } else if (dual) {
    trace_dsp(" [DSP_MAIN](%02d) PARAM : Set Dual_EC is success.(ret=0x0) \n", channel.value);
  }
  return sent;
}

bool set_voice_path(const StepTrace& step) {
  return step("mm_set_rpph_params      ", mm_set_rpph_params(step.channel)) &&
         step("mm_set_dgain            ", mm_set_dgain(step.channel, unity_gain, unity_gain));
}

bool set_detectors(const StepTrace& step, bool tones) {
  return step("mm_tone_indication_control  ", mm_tone_indication_control(step.channel, tones, true)) &&
         step("mm_config_dtmf_options  ", mm_config_dtmf_options(step.channel));
}

}  // namespace

bool mDSP_CreateConnection(DspChannel channel, CodecLaw law, uint8_t country_index) {
  const StepTrace step{channel, "CreateConnection"};
  const bool a_law = law == CodecLaw::a_law;

  if (set_voice_options(step, a_law ? VoiceCodec::a_law : VoiceCodec::mu_law, VoiceFlag::off)) {
    if (!set_echo_canceller(channel)) return false;
    if (set_voice_path(step) && step("mm_set_contry_code  ", mm_set_contry_code(channel, country_index)) &&
        set_detectors(step, !caller_id_dsp_channels.contains(channel)) &&
        step("mm_enable_rtp     ", mm_enable_rtp(channel, a_law ? RtpPayload::pcma : RtpPayload::pcmu))) {
      return true;
    }
  }
  mDSP_ControlFail(channel);
  return false;
}

bool mDSP_SetParameters(DspChannel channel) {
  const StepTrace step{channel, "SetParameters"};
  return set_voice_options(step, VoiceCodec::mu_law, VoiceFlag::on) && set_echo_canceller(channel) &&
         set_voice_path(step) && set_detectors(step, true);
}

bool mDSP_ControlFail(DspChannel channel) {
  const StepTrace step{channel, "mDSP_ControlFail"};
  return step.on_failure("mm_disable_rtp      ", mm_disable_rtp(channel)) &&
         step.on_failure("mm_destroy_channel      ", mm_destroy_channel(channel)) &&
         step.on_failure("mm_create_channel       ", mm_create_channel(channel, ChannelType::voice)) &&
         step.on_failure("mDSP_SetParameters      ", mDSP_SetParameters(channel));
}

bool mDSP_DestroyConnection(DspChannel channel) {
  const StepTrace step{channel, "DestroyConnection"};
  return step("mm_disable_rtp         ", mm_disable_rtp(channel));
}

}  // namespace sp
