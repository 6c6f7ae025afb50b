// Commands for a channel's caller-ID detector and generator. Each gives false when it could not be sent.
#pragma once

#include "os/bytes.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

// Selects the levels of the signal. Any other value is refused.
enum class CidVariant : uint8_t { standard = 0, alternative = 1 };

bool mm_cid_detect_control(DspChannel channel, bool first_switch, bool detecting);
bool mm_cid_detect_set_params(DspChannel channel, CidVariant variant);

bool mm_cnd_set_params(DspChannel channel, CidVariant variant);

// The message is its type and its body; the DSP adds the length and the checksum.
bool mm_cnd_onhook_gen(DspChannel channel, os::ConstBytes message);
bool mm_cnd_offhook_gen(DspChannel channel, os::ConstBytes message);
bool mm_cnd_stop(DspChannel channel);

}  // namespace sp
