#include "isdn_kit/q931/message.h"

namespace brm::q931 {
namespace {

constexpr uint8_t protocol_discriminator = 0x08;

constexpr uint8_t shift = 0x90;
constexpr uint8_t shift_mask = 0xF0;
constexpr uint8_t for_one_element = 0x08;
constexpr uint8_t codeset_mask = 0x07;

}  // namespace

std::optional<Message> parse_message(os::ConstBytes bytes) {
  if (bytes.size() < 3 || bytes[0] != protocol_discriminator) return {};
  const uint8_t reference_length = bytes[1];
  if (reference_length == 0) return Message{{}, MessageType{bytes[2]}, bytes.subspan(3)};
  if (reference_length > 1 || bytes.size() < 4) return {};
  return Message{CallReference{bytes[2]}, MessageType{bytes[3]}, bytes.subspan(4)};
}

std::optional<RawElement> ElementWalk::next() {
  uint8_t codeset = locked_codeset_;
  for (; !rest_.empty() && (rest_[0] & shift_mask) == shift; rest_ = rest_.subspan(1)) {
    codeset = rest_[0] & codeset_mask;
    if ((rest_[0] & for_one_element) == 0) locked_codeset_ = codeset;
  }
  if (rest_.empty()) return {};

  const ElementId id{rest_[0], codeset};
  if (id.is_single_octet()) {
    rest_ = rest_.subspan(1);
    return RawElement{id, {}};
  }
  if (rest_.size() < 2 || rest_.size() - 2 < rest_[1]) return {};
  const os::ConstBytes content = rest_.subspan(2, rest_[1]);
  rest_ = rest_.subspan(2 + content.size());
  return RawElement{id, content};
}

std::optional<os::ConstBytes> ElementWalk::find(ElementId id) {
  while (const auto element = next()) {
    if (element->id == id) return element->content;
  }
  return {};
}

MessageWriter::MessageWriter(std::optional<CallReference> reference, MessageType type) : type_(type) {
  put(protocol_discriminator);
  put(reference ? 1 : 0);
  if (reference) put(reference->octet);
  put(os::raw(type));
}

bool MessageWriter::add(ElementId id, os::ConstBytes content) {
  const size_t needed = (id.codeset != 0 ? 1 : 0) + (id.is_single_octet() ? 1 : 2 + content.size());
  if (content.size() > UINT8_MAX || size_ + needed > bytes_.size()) return false;
  if (id.codeset != 0) put(shift | for_one_element | id.codeset);
  put(id.code);
  if (!id.is_single_octet()) {
    put(content.size());
    size_ += os::put_bytes(bytes_, size_, content);
  }
  return true;
}

}  // namespace brm::q931
