// The frames on the byte FIFOs of a VoIP card: 7E 00, a length L, a type, and more bytes up to a closing
// 81, L + 2 in all.
#pragma once

#include <optional>

#include "sp_app/core/mp_command.h"

namespace sp {

struct VoipFrame {
  enum class Type : uint8_t { data = 0x86, fifo_test = 0xC1, control = 0xCA, card_reset = 0xCE };
  static constexpr uint8_t opening = 0x7E;
  static constexpr uint8_t closing = 0x81;
  static constexpr uint8_t shortest = 3;
  static constexpr uint8_t longest = 152;

  std::array<uint8_t, 160> bytes{};

  uint8_t length() const { return bytes[2]; }
  Type type() const { return Type{bytes[3]}; }
  os::ConstBytes on_the_wire() const { return os::ConstBytes(bytes).first(length() + 2); }

  // Nothing when the payload is too long for a frame.
  static std::optional<VoipFrame> carrying(os::ConstBytes payload);
};

// Collects the segments of the MP's messages, two streams at a time. A third stream, a segment out of turn
// and a message that outgrows its buffer are dropped.
class VoipReassembler {
 public:
  // Gives the frame when `segment` is the last. Without `room` for it, the stream keeps what it has.
  std::optional<VoipFrame> add(const mid_msg_rec& segment, bool room);

 private:
  struct Stream {
    uint8_t key;
    uint8_t segments;
    uint16_t size;
    std::array<uint8_t, 150> payload;

    void append(os::ConstBytes bytes);
  };

  Stream* stream_for(uint8_t key);

  std::array<Stream, 2> streams_{};
};

// After a wrong byte the parser waits for the end of a frame or the start of one.
class VoipParser {
 public:
  enum class State : uint8_t { opening, zero, length, type, body, lost };
  enum class Result { more, complete, error };

  Result take(uint8_t byte);
  State state() const { return state_; }
  const VoipFrame& frame() const { return frame_; }

 private:
  bool accepts(uint8_t byte) const;
  void fifo_error(uint8_t byte);

  State state_ = State::opening;
  uint8_t count_ = 0;
  uint8_t wrong_byte_ = 0;
  VoipFrame frame_;
};

// Cuts a data frame into reports.
void sp_to_mp_voip_msg(Slot slot, const VoipFrame& frame);

}  // namespace sp
