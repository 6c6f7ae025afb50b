#include "sp_app/resources/dsp/recorder.h"

#include "sp_app/resources/dsp/commands/media_commands.h"
#include "sp_app/resources/dsp/commands/voice_commands.h"
#include "sp_app/resources/dsp/connection.h"
#include "sp_app/resources/dsp/link/acom_io.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr size_t block_size = 200;
constexpr uint8_t block_packet_type = 0;
constexpr unsigned thread_start_ms = 100;
constexpr unsigned play_out_ms = 1000;
constexpr size_t full_recording = 5000;

struct playback_req_rec {
  DspChannel channel;
  uint8_t codec;
  uint8_t destination_type;
  os::ConstBytes sound;
};

struct vm_chan_rec {
  bool playing;  // cleared to end the playback
  bool recording;
  RtThread* player;
  size_t recorded;
};

Table<DspChannel, vm_chan_rec> vm_info;

bool or_recover(DspChannel channel, bool done) {
  if (!done) mDSP_ControlFail(channel);
  return done;
}

bool prepare_flow(const StepTrace& step, bool flow_control) {
  return step("mm_set_voice_options       ",
              mm_set_voice_options(step.channel, VoiceCodec::mu_law, VoiceFlag::off)) &&
         step("mm_set_flowcon             ", mm_set_flowcon(step.channel, flow_control));
}

bool play_block(DspChannel channel, os::ConstBytes block, unsigned count, bool last) {
  const bool sent = mm_flow_synceof(channel, block, block_packet_type);
  if (sent || last) {
    trace_dsp(" [API_LIB](%02d) Playback_Proc(): mm_flow_synceof %s!(count=%u, buf_len=%zu)\n", channel.value,
              verdict(sent), count, block.size());
  } else {
    trace_dsp(" [API_LIB](%02d) Playback_Proc(): mm_flow_synceof ERROR!(count=%u)\n", channel.value, count);
  }
  return sent;
}

bool play(const StepTrace& step, const playback_req_rec& request) {
  const DspChannel channel = request.channel;
  if (!prepare_flow(step, true)) return false;
  if (media_mode[channel] != MediaMode::playback &&
      !step("mm_set_channel_stdplayback_mode ",
            mm_set_channel_stdplayback_mode(channel, request.codec, request.destination_type))) {
    return false;
  }

  os::ConstBytes rest = request.sound;
  for (unsigned count = 1; vm_info[channel].playing && !rtl_cancelled(); ++count) {
    const bool last = rest.size() <= block_size;
    if (!play_block(channel, os::slice(rest, 0, block_size), count, last)) return false;
    if (last) {
      mdelay(play_out_ms);
      break;
    }
    rest = rest.subspan(block_size);
  }
  return true;
}

// Outlives the call that starts the thread, however late that gets to run.
Table<DspChannel, playback_req_rec> playback_requests;

void Playback_Proc(void* argument) {
  const playback_req_rec request = *static_cast<playback_req_rec*>(argument);
  const DspChannel channel = request.channel;
  trace_dsp(" [API_LIB](%02d) Playback_Proc(): ENTRY! (codec=%d dst=%d, pbuff=%zx, len=%zu)\n", channel.value,
            request.codec, request.destination_type, reinterpret_cast<size_t>(request.sound.data()),
            request.sound.size());
  vm_info[channel].playing = true;

  const bool played = play({channel, "Playback_Proc"}, request);
  trace_dsp(" [API_LIB](%02d) Playback_Proc(): %s QUIT!\n", channel.value, verdict(played));
  or_recover(channel, played);
}

bool return_to_voice(const StepTrace& step) {
  return step("mm_set_channel_vop_mode ", mm_set_channel_vop_mode(step.channel, line_codec));
}

}  // namespace

bool mDSP_StartPlaying(DspChannel channel, uint8_t codec, uint8_t destination_type, os::ConstBytes sound) {
  playback_requests[channel] = {channel, codec, destination_type, sound};
  RtThread* player = rtl_thread_create({"tDSP_PLAY"}, Playback_Proc, &playback_requests[channel]);
  if (player) {
    vm_info[channel].player = player;
    trace_dsp(" [API_LIB](%02d) StartPlaying(): Start Playback Thread OK!\n", channel.value);
  } else {
    trace_dsp(" [API_LIB](%02d) StartPlaying(): Start Playback Thread ERROR!(%s)\n", channel.value,
              rtl_strerror(rtl_errno()));
  }
  mdelay(thread_start_ms);
  return player != nullptr;
}

bool mDSP_StopPlaying(DspChannel channel) {
  const StepTrace step{channel, "StopPlaying"};
  if (vm_chan_rec& state = vm_info[channel]; state.player) {
    state.playing = false;
    rtl_thread_join(state.player);
    state.player = nullptr;
    step("Cancel Playback Thread ", true);
  }
  return or_recover(channel, step("STOP ", return_to_voice(step)));
}

bool mDSP_StartRecording(DspChannel channel, uint8_t codec, uint8_t source_type) {
  const StepTrace step{channel, "StartRecording"};
  vm_info[channel].recorded = 0;
  const bool started =
      prepare_flow(step, false) &&
      (media_mode[channel] == MediaMode::recording ||
       step("mm_set_channel_record_mode ", mm_set_channel_record_mode(channel, codec, source_type)));
  if (started) vm_info[channel].recording = true;
  return or_recover(channel, started);
}

bool mDSP_StopRecording(DspChannel channel) {
  const StepTrace step{channel, "StopRecording"};
  const bool stopped =
      return_to_voice(step) && step("mm_set_flowcon             ", mm_set_flowcon(channel, true));
  if (stopped) vm_info[channel].recording = false;
  return or_recover(channel, stopped);
}

void mDSP_FlowSyncDataProc(DspChannel channel, const dsp_msg& message) {
  constexpr size_t size_word = 5;
  constexpr size_t block_at = 12;
  if (!voice_mail_dsp_channels.contains(channel)) return;

  vm_chan_rec& state = vm_info[channel];
  auto& buffer = rec_buffer[channel.value - first_voice_mail_channel.value];
  const os::ConstBytes block = os::slice(message.parameters(), block_at, message.word(size_word));
  if (state.recorded + block.size() <= buffer.size()) os::put_bytes(buffer, state.recorded, block);
  state.recorded += block.size();
  if (state.recorded >= full_recording || !state.recording) state.recorded = 0;
}

}  // namespace sp
