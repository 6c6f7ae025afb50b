// The six caller-ID channels, which the MP lends to a trunk for receiving or to a station for sending.
#pragma once

#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

struct CidChannel : Number<CidChannel, uint8_t> {
  using Number::Number;
  static constexpr unsigned count = caller_id_dsp_channel_count;
};

template <class Entry>
using PerCidChannel = Table<CidChannel, Entry>;

constexpr Range all_cid_channels{CidChannel{0}, CidChannel::count};

// Its channel of the DSP, and where that lies on the time switch.
constexpr DspChannel CMSNO2TS(CidChannel channel) { return first_caller_id_channel + channel.value; }
constexpr Channel CID_PNO2CH(CidChannel channel) { return Channel(0x8C + channel.value); }

}  // namespace sp
