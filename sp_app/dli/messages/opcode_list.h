#pragma once

#include "sp_app/dli/messages/addressee.h"

namespace sp {

// Reads a message's data as opcodes with operands. The operands of the last may lie behind the length.
class OpcodeList {
 public:
  explicit OpcodeList(const mid_msg_rec& msg) : msg_(msg) {}

  bool at_end() const { return at_ >= msg_.data_length(); }
  uint8_t byte() { return msg_.data(at_++); }

  // A length byte and that many characters. Nothing when they do not all lie in the record.
  std::optional<os::ConstBytes> text() {
    const uint8_t length = byte();
    const os::ConstBytes characters = msg_.data_from(at_, length);
    at_ += length;
    if (characters.size() < length) return std::nullopt;
    return characters;
  }

  // The same, when the length field covers them too.
  std::optional<os::ConstBytes> counted_text() {
    const auto characters = text();
    return at_ <= msg_.data_length() ? characters : std::nullopt;
  }

 private:
  const mid_msg_rec& msg_;
  size_t at_ = 0;
};

// Hands `obey` each opcode up to Opcode::end, and leaves it to take the operands.
template <class Opcode>
void obey_list(const mid_msg_rec& msg, void (*obey)(HwPort, Opcode, OpcodeList&)) {
  const auto station = addressed_phone(msg, 1);
  if (!station) return;
  for (OpcodeList list(msg); !list.at_end();) {
    const Opcode opcode{list.byte()};
    if (opcode == Opcode::end) return;
    obey(*station, opcode, list);
  }
}

}  // namespace sp
