// Commands to the DSP's supervisor. Each gives false when it could not be sent.
#pragma once

#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

enum class ChannelType : uint16_t { voice = 2, fax = 7, signalling = 20 };

// The channel takes commands again once the reply has brought its id.
bool mm_create_channel(DspChannel channel, ChannelType type);
bool mm_destroy_channel(DspChannel channel);

// The reply fills ARM_CODE_VERSION. acver asks too, and traces what is known so far.
inline std::array<char, 100> ARM_CODE_VERSION{};
bool mm_get_arm_code_version();
bool acver();

bool mm_get_device_type();

// Sends one of TONE_SET. A number beyond them sends nothing and is no failure.
bool mm_cp_set_country_code_params(unsigned set);

}  // namespace sp
