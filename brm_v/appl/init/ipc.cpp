#include "brm_v/appl/init/ipc.h"

#include <algorithm>

#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/pools.h"
#include "brm_v/appl/init/trace.h"
#include "os/ring.h"
#include "os/task_fifo.h"

namespace brm {
namespace {

using os::task_msg_hdr;
using Record = std::array<uint8_t, os::task_record_length>;

// Hands a message from one thread to the server. It names a place in `posted`, not an address, because
// any peer can write such a frame.
struct stack_ptr_frame {
  static constexpr size_t index = 12;
  static constexpr uint16_t length = 16;
};

// Carries a stack message by value, from outside.
struct stack_embed_frame {
  static constexpr os::Task source{0x30};
  static constexpr size_t header = 16;
  static constexpr size_t length = 24;
  static constexpr size_t data = 28;
};

// Messages are neither taken nor released under sem_ipc: either can announce a congestion, which posts.
std::array<stack_msg*, message_block_count> posted{};

// The call task's frames that came while the pools were congested, oldest first. They wait for the
// congestion to end, which leaves room for the message that carries a frame and for the one that the
// adapter makes of it. Every later frame of the call task waits behind them, so that the MP's messages
// keep their order; a frame that finds the ring full is lost.
constinit os::Ring<Record, 17> waiting_frames;

Msg claim(uint32_t index) {
  const Guard guard(sem_ipc);
  return Msg{index < posted.size() ? std::exchange(posted[index], nullptr) : nullptr};
}

bool read_record(Record& record) {
  const Guard guard(sem_ipc);
  return os::os_pend_bri(os::Task::bri_main, record) && record[0] == task_msg_hdr::start_mark &&
         record[1] == task_msg_hdr::second_mark;
}

Msg kp_message(os::ConstBytes record) {
  const size_t length = task_msg_hdr::read(record).length;
  Msg msg = alloc_msg_with_buffer({.from = Entity::mp, .to = Entity::appli});
  if (!msg) return {};
  os::put_bytes(msg->area(), 0, os::slice(record, 0, length + kp_frame_slack));
  msg->resize(length);
  return msg;
}

Msg waiting_kp_message() {
  if (waiting_frames.empty() || congestion_busy()) return {};
  Msg msg = kp_message(waiting_frames.peek());
  if (msg) waiting_frames.drop();
  return msg;
}

Msg take_kp_frame(const Record& record) {
  if (task_msg_hdr::read(record).length > record.size()) return {};
  if (waiting_frames.empty() && !congestion_busy()) {
    if (Msg msg = kp_message(record)) return msg;
  }
  waiting_frames.push(record);
  return {};
}

Msg embedded_message(os::ConstBytes record) {
  const os::ConstBytes data = record.subspan(stack_embed_frame::data);
  const size_t length = os::get_le16(record, stack_embed_frame::length);
  if (length > data.size()) return {};
  return make_msg(MsgHeader::read(record.subspan(stack_embed_frame::header)), data.first(length));
}

}  // namespace

void post_to_server(uint16_t server_id, Msg msg) {
  Record frame{};
  task_msg_hdr{server_id, stack_ptr_frame::length, os::Task::bri_main, os::Task::bri_main}.write(frame);
  msg_capture(Capture::posted);

  const Guard guard(sem_ipc);
  const auto place = std::find(posted.begin(), posted.end(), nullptr);
  if (place == posted.end()) return;
  os::put_le32(frame, stack_ptr_frame::index, place - posted.begin());
  if (os::os_post_bri(frame) == os::PostResult::sent) *place = msg.release();
}

Msg os_receive_message() {
  if (Msg msg = waiting_kp_message()) return msg;
  Record record;
  if (!read_record(record)) return {};
  msg_capture(Capture::received);
  const os::Task source = task_msg_hdr::read(record).source;
  if (source == os::Task::call) return take_kp_frame(record);
  if (source == stack_embed_frame::source) return embedded_message(record);
  if (source == os::Task::bri_main) return claim(os::get_le32(record, stack_ptr_frame::index));
  return {};
}

void release_posted_messages() {
  for (size_t index = 0; index < posted.size(); ++index) claim(index).reset();
  waiting_frames.clear();
}

}  // namespace brm
