// The client applications of the DSP API server, and the channels that each of them owns.
#pragma once

#include "platform/rtos.h"
#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {

enum class AcomApp : uint16_t { server = 0, media_gateway = 1, voice_mail = 2, sp = 3, network = 4 };

struct acom_fifo_rec {
  static constexpr int closed = -1;

  std::array<char, 100> name{};
  int descriptor = closed;

  const char* path() const { return name.data(); }
};

struct acom_chan_rec {
  AcomApp app{};
  uint16_t number = 0;  // a DspChannel, or supervisor_id
  DspId dsp_id = 0;
  acom_fifo_rec fifo;
  std::array<char, 10> thread_name{};
  RtThread* thread = nullptr;
  uint32_t semaphore = 0;
  RtMutex mutex{};  // held while a command is built and written
};

// Where an application wants its messages.
struct AcomCallbacks {
  DspMessageHandler* receive = nullptr;  // in the client thread
  void (*channel_record)(const acom_chan_rec& record, const dsp_msg& message) = nullptr;  // in a channel's
};

struct acom_app_rec {
  AcomApp id;
  const char* name;
  std::span<acom_chan_rec> channels;
  acom_fifo_rec up_link;
  acom_fifo_rec down_link;
  RtThread* thread = nullptr;
  AcomCallbacks callbacks;
};

acom_chan_rec& pchinfo(DspChannel channel);
acom_chan_rec& supervisor_record();

// Each gives null when there is none.
acom_app_rec* get_acom_app(AcomApp id);
acom_chan_rec* get_chn_by_chid(DspId id);
const acom_app_rec* get_app_by_fifo(const acom_fifo_rec& fifo);

inline const char* owner_name(const acom_chan_rec& record) { return get_acom_app(record.app)->name; }

// This client never waits for an acknowledgement, so its semaphore is always free.
inline void sema_reset(acom_chan_rec& record) { record.semaphore = 0; }
inline void sema_take(acom_chan_rec& /*record*/) {}
inline void sema_give(acom_chan_rec& /*record*/) {}

}  // namespace sp
