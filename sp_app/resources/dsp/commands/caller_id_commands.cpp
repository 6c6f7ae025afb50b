#include "sp_app/resources/dsp/commands/caller_id_commands.h"

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/commands/command.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr size_t variant_count = 2;

// A parameter record travels cut into items: a number from 1, a size, and that many of its bytes.
constexpr uint8_t detector_item_sizes[] = {2, 6, 4, 2, 6, 2};
constexpr uint8_t CIDD_PARAM[variant_count][22] = {
    {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x00,
     0x18, 0x00, 0x18, 0x0D, 0x14, 0x3C, 0x00, 0x70, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00,
     0x60, 0x00, 0x18, 0x0D, 0x14, 0x3C, 0x00, 0x70, 0x00, 0x00, 0x00},
};

constexpr uint8_t generator_item_sizes[] = {8, 6, 10, 10};
constexpr uint8_t CND_PARAMS[variant_count][34] = {
    {0xB6, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0xB4, 0xD4, 0x00, 0x01, 0x00, 0x64, 0x00, 0x08, 0x52, 0x0A,
     0xBE, 0x50, 0x00, 0xD4, 0x00, 0xD4, 0x00, 0x61, 0x64, 0x28, 0x00, 0xC8, 0x00, 0x01, 0x01, 0x2C, 0x00},
    {0xD4, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0xB4, 0xD4, 0x00, 0x01, 0x00, 0x64, 0x00, 0x08, 0x52, 0x0A,
     0xBE, 0x50, 0x00, 0xD4, 0x00, 0xD4, 0x00, 0x61, 0x64, 0x28, 0x00, 0xC8, 0x00, 0x01, 0x01, 0x2C, 0x00},
};

Command& add_items(Command& command, os::ConstBytes sizes, os::ConstBytes record) {
  uint8_t number = 0;
  for (const uint8_t size : sizes) {
    command.byte(++number).byte(size).bytes(record.first(size));
    record = record.subspan(size);
  }
  return command;
}

bool is_known(CidVariant variant, DspChannel channel, const char* encoder) {
  if (os::raw(variant) < variant_count) return true;
  trace_dsp(" [DSP_API](%02d) %s(): Invalid contry_code (%d)!\n", channel.value, encoder, os::raw(variant));
  return false;
}

}  // namespace

bool mm_cid_detect_control(DspChannel channel, bool first_switch, bool detecting) {
  return Command(channel, FunctionCode::cid_detect_control, general_index)
      .words(first_switch << 1 | detecting)
      .send(
          " [DSP_API](%2d) mm_cid_detect_control()  Function : Fail to Set Caller ID Control(KeepGoing=0) \n",
          channel.value);
}

bool mm_cid_detect_set_params(DspChannel channel, CidVariant variant) {
  if (!is_known(variant, channel, "mm_cid_detect_set_params")) return false;
  Command command(channel, FunctionCode::cid_detect_params, general_index);
  return add_items(command, detector_item_sizes, CIDD_PARAM[os::raw(variant)])
      .send(
          " [DSP_API](%2d) mm_cid_set_params()  Function : Fail to Set Caller ID Parameters(KeepGoing=0) \n",
          channel.value);
}

bool mm_cnd_set_params(DspChannel channel, CidVariant variant) {
  if (!is_known(variant, channel, "mm_cnd_set_params")) return false;
  Command command(channel, FunctionCode::CND_SET_PARAMS, general_index);
  return add_items(command, generator_item_sizes, CND_PARAMS[os::raw(variant)])
      .send(" [DSP_API](%2d) mm_cnd_set_params()  Function : CND_SET_PARAMS ERROR! (KeepGoing=0) \n",
            channel.value);
}

bool mm_cnd_onhook_gen(DspChannel channel, os::ConstBytes message) {
  constexpr uint8_t lead_in = 0x01;
  call_info[channel].cnd_done = false;
  return Command(channel, FunctionCode::CND_ON_HOOK_GEN, general_index)
      .byte(lead_in)
      .bytes(message)
      .send(" [DSP_API](%2d) mm_cnd_onhook_gen()  Function : CND_ON_HOOK_GEN ERROR! (KeepGoing=0) \n",
            channel.value);
}

bool mm_cnd_offhook_gen(DspChannel channel, os::ConstBytes message) {
  call_info[channel].cnd_done = false;
  return Command(channel, FunctionCode::CND_OFF_HOOK_GEN, general_index)
      .bytes(message)
      .send(" [DSP_API](%2d) mm_cnd_offhook_gen()  Function : CND_OFF_HOOK_GEN ERROR! (KeepGoing=0) \n",
            channel.value);
}

bool mm_cnd_stop(DspChannel channel) {
  const bool sent =
      Command(channel, FunctionCode::CND_STOP, general_index)
          .send(" [DSP_API](%2d) mm_cnd_stop()  Function : CND_STOP ERROR! (KeepGoing=0) \n", channel.value);
  if (sent) call_info[channel].cnd_done = true;
  return sent;
}

}  // namespace sp
