// The channels of the voice DSP, and what this line processor uses its share of them for.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

// A channel as the applications number it. Those below 12 belong to other applications.
struct DspChannel : Number<DspChannel, uint16_t> {
  using Number::Number;
  static constexpr unsigned count = 28;
};

constexpr DspChannel first_voice_mail_channel{8};
constexpr DspChannel first_caller_id_channel{12};
constexpr DspChannel first_receiver_channel{18};

constexpr unsigned caller_id_dsp_channel_count = 6;

constexpr Range all_dsp_channels{DspChannel{0}, DspChannel::count};
constexpr Range voice_mail_dsp_channels{first_voice_mail_channel, 4};
constexpr Range sp_dsp_channels{first_caller_id_channel, 16};
constexpr Range caller_id_dsp_channels{first_caller_id_channel, caller_id_dsp_channel_count};
constexpr Range receiver_dsp_channels{first_receiver_channel, 10};

// The DSP's own id of a channel. It equals the channel's number unless a create reply names another.
using DspId = uint16_t;
constexpr DspId supervisor_id = 0xFFFF;
constexpr DspId no_dsp_id = 0x00EE;  // of a destroyed channel

}  // namespace sp
