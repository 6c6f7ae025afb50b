#include "brm_v/appl/cc/adapter/kp_msg.h"

#include "os/task_fifo.h"
#include "platform/rtos.h"

namespace brm {
namespace {

constexpr size_t segment_payload = 78;

constexpr size_t payload_before(size_t end) { return end + end % 2 - kp_msg_hdr::size; }

}  // namespace

kp_msg::kp_msg(os::Task destination, uint16_t port, uint8_t code, uint8_t conn_id) : FieldWriter(bytes_) {
  os::task_msg_hdr{port, 0, destination, os::Task::bri_main, code, conn_id}.write(bytes_);
  bytes_[kp_msg_hdr::segment] = kp_msg_hdr::last_segment;
}

void kp_msg::post(size_t from, size_t count, uint8_t segment) const {
  std::array<uint8_t, os::task_record_length> record{};
  const os::ConstBytes message = bytes_;
  os::put_bytes(record, 0, message.first(kp_msg_hdr::size));
  os::put_bytes(record, kp_msg_hdr::size, os::slice(message, kp_msg_hdr::size + from, count));
  os::put_le16(record, kp_msg_hdr::length, kp_msg_hdr::size + count);
  record[kp_msg_hdr::segment] = segment;
  os::os_post_bri(record);
}

void kp_msg::send_whole(size_t end) const {
  if (end <= os::task_record_length) post(0, payload_before(end), bytes_[kp_msg_hdr::segment]);
}

void kp_msg::send_segmented(size_t end) const {
  const size_t payload = payload_before(end);
  size_t sent = 0;
  for (uint8_t segment = 0; payload - sent > segment_payload; sent += segment_payload) {
    post(sent, segment_payload, segment++);
  }
  post(sent, payload - sent, kp_msg_hdr::last_segment);
}

bool Reassembly::continues(FieldReader frame) const {
  return frame.le16(kp_msg_hdr::port) == port_ && frame[kp_msg_hdr::conn_id] == conn_id_;
}

std::optional<FieldReader> Reassembly::add(FieldReader frame) {
  const bool last = frame[kp_msg_hdr::segment] == kp_msg_hdr::last_segment;
  if (splitted_message && !continues(frame)) {
    rtl_printf("[ISDN] unfinished message of port %d conn %d dropped\n", port_, conn_id_);
    splitted_message = false;
  }
  if (!splitted_message) {
    if (last) return frame;
    spoiled_ = false;
    port_ = frame.le16(kp_msg_hdr::port);
    conn_id_ = frame[kp_msg_hdr::conn_id];
    splitted_message_length = kp_msg_hdr::size;
    splitted_message_val = {};
  }
  splitted_message = !last;

  FieldWriter message(splitted_message_val);
  const size_t length = frame.le16(kp_msg_hdr::length);
  spoiled_ |= length < kp_msg_hdr::size;
  if (!spoiled_) {
    splitted_message_length =
        message.copy(splitted_message_length, frame, kp_msg_hdr::size, length - kp_msg_hdr::size);
    spoiled_ = message.overflowed();
  }
  if (!last || spoiled_) return std::nullopt;

  message.copy(0, frame, 0, kp_msg_hdr::size);
  message.put_le16(kp_msg_hdr::length, splitted_message_length);
  return FieldReader{splitted_message_val};
}

}  // namespace brm
