// Playing to a channel and recording from it. A command that cannot be sent ends the operation and runs
// mDSP_ControlFail.
#pragma once

#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {

// Plays in a thread of its own. The sound must stay in place until mDSP_StopPlaying, which every playback
// needs, also one that has run to its end.
bool mDSP_StartPlaying(DspChannel channel, uint8_t codec, uint8_t destination_type, os::ConstBytes sound);
bool mDSP_StopPlaying(DspChannel channel);

bool mDSP_StartRecording(DspChannel channel, uint8_t codec, uint8_t source_type);
bool mDSP_StopRecording(DspChannel channel);

// Collects a recorded block of a voice-mail channel. A full buffer is filled again from its start.
inline std::array<std::array<uint8_t, 5100>, 4> rec_buffer{};
void mDSP_FlowSyncDataProc(DspChannel channel, const dsp_msg& message);

}  // namespace sp
