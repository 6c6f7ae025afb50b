// Stack messages and their data buffers. Each belongs to one party at a time, through a handle that can
// only be moved and that gives it back to its pool when it is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "brm_v/appl/init/entity.h"
#include "os/bytes.h"

namespace brm {

struct stack_msg;
struct stack_buffer_rec;

// The handles call these.
void free_msg(stack_msg* msg);
void free_buffer(stack_buffer_rec* chain);

template <class Record, void (*give_back)(Record*)>
class [[nodiscard]] Owned {
 public:
  constexpr Owned() = default;
  explicit Owned(Record* record) : record_(record) {}
  Owned(Owned&& other) noexcept : record_(other.release()) {}
  ~Owned() { reset(); }

  Owned& operator=(Owned&& other) noexcept {
    reset(other.release());
    return *this;
  }

  explicit operator bool() const { return record_ != nullptr; }
  Record* operator->() const { return record_; }
  Record& operator*() const { return *record_; }

  void reset(Record* record = nullptr) {
    if (Record* const old = std::exchange(record_, record)) give_back(old);
  }

  [[nodiscard]] Record* release() { return std::exchange(record_, nullptr); }

 private:
  Record* record_ = nullptr;
};

// A module has no static destructors, so these live on the stack. Tables hold KeptMsg or MsgQueue.
using Msg = Owned<stack_msg, free_msg>;
using Buffer = Owned<stack_buffer_rec, free_buffer>;

struct stack_buffer_rec {
  static constexpr size_t capacity = 512;

  uint16_t use_count = 0;
  stack_buffer_rec* next = nullptr;
  uint16_t size = 0;
  std::array<uint8_t, capacity> bytes{};
};

struct MsgHeader {
  Entity from = Entity::nil;
  Entity to = Entity::nil;
  uint8_t nai = nil_byte;
  uint8_t sapi = nil_byte;
  uint8_t conn_id = nil_byte;
  uint8_t code = 0;  // in the vocabulary of the two entities

  static constexpr MsgHeader read(os::ConstBytes bytes) {
    return {Entity{bytes[0]}, Entity{bytes[1]}, bytes[2], bytes[3], bytes[4], bytes[5]};
  }

  constexpr void write(os::Bytes bytes) const {
    os::put_bytes(bytes, 0, std::array{os::raw(from), os::raw(to), nai, sapi, conn_id, code});
  }
};

struct stack_msg : MsgHeader {
  static constexpr size_t inline_capacity = 30;

  MsgHeader& header() { return *this; }
  const MsgHeader& header() const { return *this; }

  // All the room there is, in the buffer or else inline. What nobody has written reads as 0.
  os::Bytes area() { return buffer ? os::Bytes(buffer->bytes) : os::slice(os::Bytes(bytes), inline_offset); }
  os::ConstBytes area() const { return const_cast<stack_msg*>(this)->area(); }

  size_t size() const { return buffer ? buffer->size : inline_size; }
  os::Bytes data() { return area().first(size()); }
  os::ConstBytes data() const { return area().first(size()); }

  // States how much of the area is data; more than the area counts as all of it.
  void resize(size_t count);

  // The buffer takes the place of the data so far.
  void attach(Buffer data);

  uint8_t device_info = 0;  // goes to the line-card driver with a frame

  // The rest is the business of the pools, the queues and KeptMsg.
  bool free_after_use = true;
  bool handed_back = false;  // a lent message has been consumed
  uint8_t inline_offset = 0;
  uint8_t inline_size = 0;
  stack_msg* next = nullptr;
  stack_buffer_rec* buffer = nullptr;
  std::array<uint8_t, inline_capacity> bytes{};
};

// Everything below gives an empty handle, after a trap line, when a pool is exhausted. The caller then
// drops the work at hand.

Msg alloc_msg(const MsgHeader& header = {});
Buffer alloc_buffer();

// A message with a zeroed buffer, for data whose size is known only once it is built: see resize().
Msg alloc_msg_with_buffer(const MsgHeader& header);

// A message with `size` zero bytes of data, inline if they fit. More than a buffer holds is refused.
Msg prepare_data_to_send(const MsgHeader& header, size_t size);
Msg prepare_data_to_send(Msg reused, size_t size);

// A message with a copy of `data`.
Msg make_msg(const MsgHeader& header, os::ConstBytes data);

// A message for the buffer's data, which goes inline if it fits there behind `extra` bytes.
Msg msg_or_buffer(Buffer buffer, size_t extra);

// A place in a table for one message.
class KeptMsg {
 public:
  constexpr KeptMsg() = default;
  KeptMsg(const KeptMsg&) = delete;
  KeptMsg& operator=(const KeptMsg&) = delete;

  explicit operator bool() const { return msg_ != nullptr; }
  stack_msg* operator->() const { return msg_; }
  stack_msg& operator*() const { return *msg_; }

  // Releases what was kept before.
  void keep(Msg msg);
  void clear() { keep({}); }

  // Empty while the message is lent; whoever consumes it then releases it.
  Msg take();

  // A handle for sending the message while it stays here, as for a frame that may have to be repeated.
  // Empty until the consumer has handed the last loan back.
  Msg lend();

 private:
  stack_msg* msg_ = nullptr;
};

// First in, first out, linked through the messages themselves.
class MsgQueue {
 public:
  constexpr MsgQueue() = default;
  MsgQueue(const MsgQueue&) = delete;
  MsgQueue& operator=(const MsgQueue&) = delete;

  bool empty() const { return first_ == nullptr; }
  size_t size() const { return size_; }

  // The message that is `ahead` places behind the oldest, or null.
  stack_msg* peek(size_t ahead = 0) const;

  void push(Msg msg);  // an empty handle is ignored
  Msg pop();
  void clear();

  // Drops each message that `keeps` refuses; the others stay in their order.
  template <typename Predicate>
  void retain(Predicate keeps) {
    for (size_t count = size_; count > 0; --count) {
      Msg msg = pop();
      if (keeps(std::as_const(*msg))) push(std::move(msg));
    }
  }

 private:
  stack_msg* first_ = nullptr;
  stack_msg* last_ = nullptr;
  uint16_t size_ = 0;
};

}  // namespace brm
