// What the commands and the DSP's replies both keep up to date. The threads share it without a lock.
#pragma once

#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

enum class CallKind : uint8_t { none = 0, voice = 2, signalling = 7 };

struct dsp_call_rec {
  CallKind kind;
  uint32_t second_state;
  bool cnd_done;  // no caller ID is being generated
  DspId dsp_id;
  uint8_t command_index;
};

inline Table<DspChannel, dsp_call_rec> call_info;

// Whether the last command or reply, of any thread, went well. A sender goes by its own result instead.
inline bool KeepGoing = true;

void mDSP_Init_VP();

// The first channel with this id. Gives unknown_channel, which indexes no table, when there is none.
constexpr DspChannel unknown_channel{no_dsp_id};
DspChannel channel_with_id(DspId id);

// Has no time limit; gives false when the thread is cancelled.
bool waiting_for_cnd_done(DspChannel channel);

// The count of commands that the supervisor or a channel has yet to acknowledge.
void AckLock(DspId id);
void AckRelease(DspId id);
void AckReset(DspId id);
bool CheckAck(DspId id);  // none is outstanding
int32_t CheckZero(DspId id);

}  // namespace sp
