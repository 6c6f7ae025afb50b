#include "sp_app/resources/dsp/commands/device_commands.h"

#include <optional>

#include "sp_app/core/card_identity.h"
#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/commands/command.h"
#include "sp_app/resources/dsp/tone_sets.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr uint8_t absent_index = 0;
constexpr uint8_t created_index = 1;
constexpr uint8_t destroying_index = 18;
constexpr uint8_t tone_set_index = 1;

// The DSPs of some main-processor boards take a longer tone-set command.
std::optional<size_t> closing_zero_words(uint8_t board) {
  if (is_one_of(board, 0x11, 0x30)) return 6;
  if (is_one_of(board, 0x10, 0x1A, 0x2A, 0x70)) return 12;
  return std::nullopt;
}

void print_tone_set(unsigned set) {
  const cp_tone_set_rec& tones = TONE_SET[set];
  const auto print = [](const char* label, const ToneTimes& tone) {
    rtl_printf("%s: %d %d %d %d\n", label, tone.min_on, tone.max_on, tone.min_off, tone.max_off);
  };
  rtl_printf(" \n[SP] mm_cp_set_country_code_params() : NAT_CODE: %u, CP_index : %d\n", set, tones.number);
  print("Dial tone              ", tones.dial);
  print("Ringback tone      ", tones.ringback);
  print("Busy tone            ", tones.busy);
  print("Unoptainable tone ", tones.unobtainable);
}

}  // namespace

bool mm_create_channel(DspChannel channel, ChannelType type) {
  dsp_call_rec& call = call_info[channel];
  call.command_index = absent_index;
  const bool sent = Command(FunctionCode::create_channel).words(type, channel.value).send();
  call.command_index = created_index;
  if (!sent) return false;

  call.kind = type == ChannelType::signalling ? CallKind::signalling : CallKind::voice;
  call.second_state = 0;
  return true;
}

bool mm_destroy_channel(DspChannel channel) {
  dsp_call_rec& call = call_info[channel];
  call.command_index = destroying_index;
  const bool sent =
      Command(FunctionCode::destroy_channel, DspType::command, destroying_index)
          .words(call.dsp_id)
          .send(" [DSP_API](%2d) mm_destroy_channel()  Function : Fail to Destroy Channel(KeepGoing=0) \n",
                channel.value);
  call.command_index = absent_index;
  if (!sent) return false;

  call.dsp_id = no_dsp_id;
  call.kind = CallKind::none;
  call.second_state = 0;
  return true;
}

bool mm_get_arm_code_version() {
  return Command(FunctionCode::arm_code_version, DspType::query)
      .send(" [DSP_API] mm_get_arm_code_version()  Function : Fail to Get ARM code Ver(KeepGoing=0) \n");
}

bool acver() {
  if (!mm_get_arm_code_version()) return false;
  trace_dsp(" Current ARM code version: %.100s\n", ARM_CODE_VERSION.data());
  return true;
}

bool mm_get_device_type() {
  return Command(FunctionCode::GET_DEVICE_TYPE, DspType::query)
      .send(" [DSP_API] mm_get_device_type()  Function : Fail to GET_DEVICE_TYPE (KeepGoing=0) \n");
}

bool mm_cp_set_country_code_params(unsigned set) {
  if (set >= TONE_SET.size()) return true;
  const uint8_t board = get_cardtype();
  const auto closing_zeros = closing_zero_words(board);
  if (!closing_zeros) {
    rtl_printf(" [SP] mm_cp_set_country_code_params()  : Wrong Card Type : %d \n", board);
    return false;
  }

  const cp_tone_set_rec& tones = TONE_SET[set];
  Command command(FunctionCode::CP_SET_COUNTRY_CODE_PARAMS, DspType::command, tone_set_index);
  command.words(tones.number);
  for (const ToneTimes& tone : {tones.dial, tones.ringback, tones.busy, tones.unobtainable}) {
    command.words(tone.min_on, tone.max_on, tone.min_off, tone.max_off);
  }
  // The rest sets up the detector, alike for every country.
  command.words(0x09A0, 0xECC1, 0x09A0, 0, 0xC774, 0x759F)
      .words(0x0736, 0x0E6C, 0x0736, 0, 0xCD4F, 0x6713)
      .zero_words(6)
      .words(0x00FA, 0x012C, 0x0200, 0, 0x4000)
      .zero_words(*closing_zeros);

  if (!command.send()) {
    rtl_printf(
        " [SP] mm_cp_set_country_code_params()  Function : Fail to Set the mm_set_ts_mode (KeepGoing=0) \n");
    return false;
  }
  print_tone_set(set);
  return true;
}

}  // namespace sp
