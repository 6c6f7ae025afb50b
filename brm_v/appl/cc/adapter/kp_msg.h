// The frames between the module and the MP. A message longer than one frame travels in segments.
#pragma once

#include <array>
#include <optional>

#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/message.h"
#include "os/tasks.h"

namespace brm {

// The codes that are not those of an ACU primitive.
enum KpCode : uint8_t {
  // To the configuration task.
  KP_T1_ACT_STATUS = 'H',
  KP_VERSION_INFO = 'z',

  // To the call task.
  KP_FAC_DIVERSION = 'B',
  KP_FAC_3PTY = 'E',
  KP_FAC_UUS = 'F',
  KP_FAC_ERROR = 'G',
  KP_FAC_MCID = 'H',

  // From the call task.
  KP_FAC_DIVERSION_RQ = 'b',
  KP_FAC_3PTY_RQ = 'e',
  KP_FAC_UUS_RQ = 'f',
  KP_FAC_ERROR_RQ = 'g',
};

// A task message header, whose id and sub-id are the code and the connection, and two more bytes.
struct kp_msg_hdr {
  static constexpr size_t port = os::task_msg_hdr::port_at;
  static constexpr size_t length = os::task_msg_hdr::length_at;
  static constexpr size_t code = os::task_msg_hdr::id_at;
  static constexpr size_t conn_id = os::task_msg_hdr::sub_at;
  static constexpr size_t b_channel = 10;
  static constexpr size_t segment = 11;
  static constexpr size_t size = 12;

  static constexpr uint8_t last_segment = 0xFF;
};

// A run of bytes that a kp message and an ACU primitive have in common.
struct FieldPair {
  size_t kp;
  size_t acu;
  size_t count = 1;
};

// A message for the MP while it is built. Offsets count from the start of the frame.
class kp_msg : public FieldWriter {
 public:
  kp_msg(os::Task destination, uint16_t port, uint8_t code, uint8_t conn_id = 0);
  kp_msg(const kp_msg&) = delete;
  kp_msg& operator=(const kp_msg&) = delete;

  // Both send what lies before `end`, with a byte more if that is odd.
  void send_segmented(size_t end) const;
  void send_whole(size_t end) const;  // nothing, if it is more than a FIFO record holds

 private:
  static constexpr size_t capacity = 512;

  void post(size_t from, size_t count, uint8_t segment) const;

  std::array<uint8_t, capacity> bytes_{};
};

// Begins a message to the call task about the call that `primitive` belongs to.
inline kp_msg fill_bri_message_header(const MsgHeader& primitive, uint8_t code) {
  return {os::Task::call, physical_port_to_logical(primitive.nai), code, primitive.conn_id};
}

// Collects the segments of the MP's messages, one message at a time for the whole module.
class Reassembly {
 public:
  // The message that `frame` is or completes. It lasts until the next call.
  std::optional<FieldReader> add(FieldReader frame);

  // The frames that remain of a message being collected are dropped with it, up to its last one, which
  // must not pass for a whole message.
  void abandon() { spoiled_ |= splitted_message; }

 private:
  // A frame of another call means that the rest of this message was lost.
  bool continues(FieldReader frame) const;

  bool splitted_message = false;
  bool spoiled_ = false;  // the message is dropped when its last segment has come
  uint16_t port_ = 0;     // of the first segment, as is the connection
  uint8_t conn_id_ = 0;
  size_t splitted_message_length = 0;
  std::array<uint8_t, 170> splitted_message_val{};
};

}  // namespace brm
