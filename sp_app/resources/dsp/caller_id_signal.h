// The DSP's caller-ID detector and generator. An operation ends, with false, at the first command that
// cannot be sent.
#pragma once

#include "sp_app/resources/dsp/commands/caller_id_commands.h"

namespace sp {

// Only the six caller-ID channels have a detector; for any other this succeeds and sends nothing.
bool msp_CID_DETECTION(DspChannel channel, bool on);

enum class Hook : bool { off, on };
bool mDSP_StartCallerId(DspChannel channel, os::ConstBytes message, Hook hook, CidVariant variant);

// On-hook, in the country's variant.
bool msp_CID_SEND(DspChannel channel, os::ConstBytes message);

// Also disables the channel's RTP path.
bool msp_CID_STOP(DspChannel channel);

}  // namespace sp
