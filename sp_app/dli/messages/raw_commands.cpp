// Commands that the MP composes itself, for terminals that take long frames.
#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/command_queues.h"
#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {
namespace {

constexpr size_t segment_size = 5;
constexpr size_t most_segments = 4;
constexpr uint8_t last_segment = 3;

void queue_long(HwPort station, dgp_cmd_entry entry) {
  entry.long_frame = true;
  EtcTb[station].append(entry);
}

// The link carries seven bits of each byte, so the top bits follow in a marker, under the segment's place.
void queue_segment(HwPort station, uint8_t command, os::ConstBytes data, uint8_t place) {
  std::array<uint8_t, segment_size + 1> bytes{};
  os::put_bytes(bytes, 0, data);
  uint8_t marker = place << segment_size;
  for (size_t i = 0; i < data.size(); ++i) marker |= data[i] >> 7 << (segment_size - 1 - i);
  bytes[data.size()] = marker;
  queue_long(station, {command, os::ConstBytes(bytes).first(data.size() + 1)});
}

void trace_long_command(const mid_msg_rec& msg, unsigned sent) {
  static unsigned tst_cnt2 = 0;
  const unsigned size = msg.data_length();
  rtl_printf("\nMSG_45 ID:%x  k:%d  j:%d  p:%d  msgcnt:%d \n", msg.sub(), size, sent / unsigned{segment_size},
             sent % unsigned{segment_size}, ++tst_cnt2);
  for (const uint8_t byte : msg.data_from(0, size)) rtl_printf("%x ", byte);
}

}  // namespace

// 28/0: a count and that many bytes, for the phone's CTI module.
void mid_28_subid_0(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 1);
  const uint8_t count = msg.data(0);
  if (!station || count > 1 + dgp_cmd_entry::most_parameters) return;
  if (link_record_of(*station).cti == CtiState::unknown) return;

  dgp_cmd_entry entry(msg.data(1), msg.data_from(2));
  entry.count = count;
  queue_long(*station, entry);
}

// 45/x: command x with up to 20 bytes of eight bits.
void mid_45_subid_0(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg);
  if (!station) return;
  os::ConstBytes data = msg.data_from(0, std::min(msg.data_length(), most_segments * segment_size));
  if (SCP_TRACE == frame_trace) trace_long_command(msg, data.size());

  if (data.empty()) return queue_long(*station, {msg.sub(), data});
  for (uint8_t place = 0; data.size() > segment_size; ++place, data = data.subspan(segment_size)) {
    queue_segment(*station, msg.sub(), data.first(segment_size), place);
  }
  queue_segment(*station, msg.sub(), data, last_segment);
}

}  // namespace sp
