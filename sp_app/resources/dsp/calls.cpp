#include "sp_app/resources/dsp/calls.h"

#include "sp_app/resources/dsp/link/acom_io.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr unsigned ucDevId = 0;

int32_t device_ack_flag = 0;
Table<DspChannel, int32_t> channel_ack_flag;

int32_t* ack_counter(DspId id) {
  if (id == supervisor_id) return &device_ack_flag;
  const DspChannel channel = id < DspChannel::count ? channel_with_id(id) : unknown_channel;
  return channel == unknown_channel ? nullptr : &channel_ack_flag[channel];
}

int32_t* checked_ack_counter(DspId id, const char* operation) {
  if (id >= DspChannel::count && id != supervisor_id) {
    trace_dsp(" [DSP_MAIN] %s(): invalid channel number! (uChnlID = %02d)\n", operation, id);
  }
  return ack_counter(id);
}

// Only releases are ever counted, so on a long run the counter wraps.
void count(int32_t* counter, int32_t change) {
  if (counter) *counter = static_cast<uint32_t>(*counter) + change;
}

}  // namespace

void mDSP_Init_VP() {
  rtl_printf(">>>>> Channels created on Device :0x%x \n", ucDevId);
  for (const DspChannel channel : all_dsp_channels) {
    call_info[channel] = {
        .kind = CallKind::voice, .cnd_done = call_info[channel].cnd_done, .dsp_id = pchinfo(channel).dsp_id};
  }
}

DspChannel channel_with_id(DspId id) {
  for (const DspChannel channel : all_dsp_channels) {
    if (call_info[channel].dsp_id == id) return channel;
  }
  return unknown_channel;
}

bool waiting_for_cnd_done(DspChannel channel) {
  constexpr unsigned poll_ms = 10;
  while (!call_info[channel].cnd_done) {
    if (!mdelay(poll_ms)) return false;
  }
  return true;
}

void AckLock(DspId id) { count(checked_ack_counter(id, "AckLock"), +1); }
void AckRelease(DspId id) { count(checked_ack_counter(id, "AckRelease"), -1); }

void AckReset(DspId id) {
  if (int32_t* counter = ack_counter(id)) *counter = 0;
}

bool CheckAck(DspId id) {
  const int32_t* counter = checked_ack_counter(id, "CheckAck");
  return counter && *counter < 1;
}

int32_t CheckZero(DspId id) {
  const int32_t* counter = checked_ack_counter(id, "CheckZero");
  return counter ? *counter : 0;
}

}  // namespace sp
