// Q.931 messages as they travel: the header, and the elements as identifier and content.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "isdn_kit/q921/frame.h"
#include "os/bytes.h"

namespace brm::q931 {

enum class MessageType : uint8_t {
  alerting = 0x01,
  call_proceeding = 0x02,
  progress = 0x03,
  setup = 0x05,
  connect = 0x07,
  setup_ack = 0x0D,
  connect_ack = 0x0F,
  user_information = 0x20,
  suspend_reject = 0x21,
  resume_reject = 0x22,
  hold = 0x24,
  suspend = 0x25,
  resume = 0x26,
  hold_ack = 0x28,
  suspend_ack = 0x2D,
  resume_ack = 0x2E,
  hold_reject = 0x30,
  retrieve = 0x31,
  retrieve_ack = 0x33,
  retrieve_reject = 0x37,
  disconnect = 0x45,
  restart = 0x46,
  release = 0x4D,
  restart_ack = 0x4E,
  release_complete = 0x5A,
  facility = 0x62,
  notify = 0x6E,
  status_enquiry = 0x75,
  information = 0x7B,
  status = 0x7D,
};

// Any other value may come from the peer or from call control.
enum class Cause : uint8_t {
  no_user_responding = 18,
  no_answer = 19,
  incomplete_number = 28,
  status_enquiry_answer = 30,
  normal_unspecified = 31,
  no_channel = 34,
  temporary_failure = 41,
  not_implemented = 79,
  invalid_call_reference = 81,
  element_missing = 96,
  unknown_message = 97,
  invalid_element = 100,
  wrong_state = 101,
  timer_expiry = 102,
};

// The single octet of a basic access. Its top bit marks messages toward the side that chose the value.
struct CallReference {
  static constexpr uint8_t toward_origin = 0x80;
  static constexpr uint8_t highest = 0x7F;

  uint8_t octet = 0;

  constexpr bool is_global() const { return (octet & highest) == 0; }
  constexpr bool is_toward_origin() const { return (octet & toward_origin) != 0; }
  constexpr CallReference reversed() const { return {os::low_byte(octet ^ toward_origin)}; }
  constexpr bool operator==(const CallReference&) const = default;
};

struct ElementId {
  uint8_t code;
  uint8_t codeset = 0;

  constexpr bool is_single_octet() const { return (code & 0x80) != 0; }
  constexpr bool must_be_understood() const { return codeset == 0 && code < 0x10; }
  constexpr bool operator==(const ElementId&) const = default;
};

constexpr ElementId cause_id{0x08};
constexpr ElementId call_state_id{0x14};
constexpr ElementId channel_id{0x18};

struct RawElement {
  ElementId id;
  os::ConstBytes content;
};

struct Message {
  std::optional<CallReference> reference;  // none: the dummy reference, which belongs to no call
  MessageType type;
  os::ConstBytes elements;
};

// Nothing for another protocol, a message that is too short, or a reference of the wrong length.
std::optional<Message> parse_message(os::ConstBytes bytes);

// Goes through the elements of a message and follows its shifts. An element that is cut off ends the walk.
class ElementWalk {
 public:
  explicit ElementWalk(const Message& message) : rest_(message.elements) {}

  std::optional<RawElement> next();

  // The content of the next element of one kind.
  std::optional<os::ConstBytes> find(ElementId id);

 private:
  os::ConstBytes rest_;
  uint8_t locked_codeset_ = 0;
};

class MessageWriter {
 public:
  MessageWriter(std::optional<CallReference> reference, MessageType type);

  // False, and nothing is added, when the element does not fit the frame.
  bool add(ElementId id, os::ConstBytes content);

  MessageType type() const { return type_; }
  os::ConstBytes bytes() const { return {bytes_.data(), size_}; }

 private:
  void put(uint8_t octet) { bytes_[size_++] = octet; }

  MessageType type_;
  std::array<uint8_t, q921::most_information> bytes_{};
  size_t size_ = 0;
};

}  // namespace brm::q931
