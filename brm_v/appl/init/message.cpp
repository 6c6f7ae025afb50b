#include "brm_v/appl/init/message.h"

#include "brm_v/appl/init/trace.h"

namespace brm {

void stack_msg::resize(size_t count) {
  const size_t held = os::slice(area(), 0, count).size();
  if (buffer) {
    buffer->size = held;
  } else {
    inline_size = held;
  }
}

void stack_msg::attach(Buffer data) {
  free_buffer(std::exchange(buffer, data.release()));
  if (buffer) buffer->use_count = 1;
  inline_offset = inline_size = 0;
  bytes = {};
}

Msg alloc_msg_with_buffer(const MsgHeader& header) {
  Msg msg = prepare_data_to_send(header, stack_buffer_rec::capacity);
  if (msg) msg->resize(0);
  return msg;
}

Msg prepare_data_to_send(const MsgHeader& header, size_t size) {
  return prepare_data_to_send(alloc_msg(header), size);
}

Msg prepare_data_to_send(Msg reused, size_t size) {
  if (!reused) return {};
  if (size > stack_buffer_rec::capacity) {
    print_trap(0x25, "prepare_data_to_send", 3768);
    return {};
  }
  if (size <= stack_msg::inline_capacity) {
    reused->attach({});
  } else if (reused->buffer) {
    reused->buffer->bytes = {};
  } else {
    reused->attach(alloc_buffer());
    if (!reused->buffer) return {};
  }
  reused->resize(size);
  return reused;
}

Msg make_msg(const MsgHeader& header, os::ConstBytes data) {
  Msg msg = prepare_data_to_send(header, data.size());
  if (msg) os::put_bytes(msg->data(), 0, data);
  return msg;
}

Msg msg_or_buffer(Buffer buffer, size_t extra) {
  Msg msg = alloc_msg();
  if (!msg || !buffer) return {};
  if (extra + buffer->size > stack_msg::inline_capacity) {
    msg->attach(std::move(buffer));
  } else {
    msg->inline_offset = extra;
    msg->resize(buffer->size);
    os::put_bytes(msg->data(), 0, buffer->bytes);
  }
  return msg;
}

void KeptMsg::keep(Msg msg) {
  take().reset();
  msg_ = msg.release();
}

Msg KeptMsg::take() {
  stack_msg* const msg = std::exchange(msg_, nullptr);
  if (msg == nullptr) return {};
  const bool lent = !std::exchange(msg->free_after_use, true) && !msg->handed_back;
  return lent ? Msg{} : Msg{msg};
}

Msg KeptMsg::lend() {
  if (msg_ == nullptr || (!msg_->free_after_use && !msg_->handed_back)) return {};
  msg_->free_after_use = msg_->handed_back = false;
  return Msg{msg_};
}

stack_msg* MsgQueue::peek(size_t ahead) const {
  stack_msg* msg = first_;
  for (; msg != nullptr && ahead > 0; --ahead) msg = msg->next;
  return msg;
}

void MsgQueue::push(Msg msg) {
  if (!msg) return;
  stack_msg* const added = msg.release();
  added->next = nullptr;
  (empty() ? first_ : last_->next) = added;
  last_ = added;
  ++size_;
}

Msg MsgQueue::pop() {
  if (empty()) return {};
  --size_;
  return Msg{std::exchange(first_, first_->next)};
}

void MsgQueue::clear() {
  while (!empty()) pop().reset();
}

}  // namespace brm
