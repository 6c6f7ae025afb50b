#include "sp_app/relay/voip_frames.h"

#include <algorithm>

#include "sp_app/core/card_types.h"
#include "sp_app/core/report.h"

namespace sp {
namespace {

constexpr uint8_t last_segment = 0xFF;
constexpr uint8_t free_stream = 0;

// A report's header, taken from the frame's own: destination, source and message id.
spmp_msg report_for(Slot slot, const VoipFrame& frame, uint16_t length) {
  const uint8_t task = frame.bytes[8];
  const uint8_t id = frame.bytes[10];
  os::task_msg_hdr head{.port = system_port(SLOT2SNO[slot]).value, .length = length, .id = 0x49};
  if (is_one_of(task, Task::number_plan, Task::call)) head.destination = Task::call;
  if (is_one_of(task, Task::h323, Task::sip)) head.destination = Task{task};
  if (is_one_of(frame.bytes[9], 0x82, 0x8A)) head.source = Task::line_reports;
  if (id == '^') {
    head.id = id;
    head.sub = frame.bytes[11];
  }
  spmp_msg report;
  head.write(report.bytes());
  return report.data({id});
}

}  // namespace

std::optional<VoipFrame> VoipFrame::carrying(os::ConstBytes payload) {
  const size_t odd_length = (payload.size() + 7) | 1;
  if (odd_length > longest) return std::nullopt;
  const uint8_t length = odd_length;
  VoipFrame frame{{opening, 0x00, length, os::raw(Type::data), 0x00, 0x80, 0x00, os::low_byte(length - 1)}};
  os::put_bytes(frame.bytes, 8, payload);
  frame.bytes[length + 1] = closing;
  return frame;
}

// What does not fit is lost, but the stream is then too long for a frame anyway.
void VoipReassembler::Stream::append(os::ConstBytes bytes) {
  size += os::put_bytes(payload, size, bytes);
  ++segments;
}

VoipReassembler::Stream* VoipReassembler::stream_for(uint8_t key) {
  for (const uint8_t wanted : {key, free_stream}) {
    for (Stream& stream : streams_) {
      if (stream.key == wanted) return &stream;
    }
  }
  return nullptr;
}

std::optional<VoipFrame> VoipReassembler::add(const mid_msg_rec& segment, bool room) {
  constexpr size_t payload_at = 2;
  constexpr size_t full_segment = 22;
  const uint8_t key = segment.data(0);
  const uint8_t number = segment.data(1);
  Stream* stream = stream_for(key);
  if (!stream) return std::nullopt;

  if (number != last_segment) {
    if (number == 0) *stream = {.key = key};
    if (number == stream->segments && key == stream->key)
      stream->append(segment.data_from(payload_at, full_segment));
    return std::nullopt;
  }
  stream->append(os::slice(segment.data_from(0, segment.data_length()), payload_at));
  if (!room) return std::nullopt;
  const auto frame = VoipFrame::carrying(os::ConstBytes(stream->payload).first(stream->size));
  *stream = {};
  return frame;
}

bool VoipParser::accepts(uint8_t byte) const {
  using Type = VoipFrame::Type;
  switch (state_) {
    case State::opening: return byte == VoipFrame::opening;
    case State::zero: return byte == 0x00;
    case State::length: return byte >= VoipFrame::shortest && byte <= VoipFrame::longest;
    case State::type: return is_one_of(byte, Type::data, Type::control, Type::card_reset, Type::fifo_test);
    case State::body: return count_ <= frame_.length() || byte == VoipFrame::closing;
    case State::lost:
      return wrong_byte_ == VoipFrame::opening
                 ? byte == 0x00
                 : wrong_byte_ == VoipFrame::closing && byte == VoipFrame::opening;
  }
  return false;
}

void VoipParser::fifo_error(uint8_t byte) {
  wrong_byte_ = byte;
  state_ = State::lost;
}

VoipParser::Result VoipParser::take(uint8_t byte) {
  if (!accepts(byte)) {
    fifo_error(byte);
    return Result::error;
  }
  if (state_ == State::lost) state_ = byte == VoipFrame::opening ? State::opening : State::zero;
  if (state_ != State::body) {
    frame_.bytes[0] = VoipFrame::opening;
    count_ = os::raw(state_);  // each state before the body takes the header byte of its own number
    state_ = State(count_ + 1);
  }
  frame_.bytes[count_++] = byte;
  if (state_ != State::body || count_ < frame_.on_the_wire().size()) return Result::more;
  state_ = State::opening;
  return Result::complete;
}

void sp_to_mp_voip_msg(Slot slot, const VoipFrame& frame) {
  constexpr size_t payload_at = 10;
  constexpr size_t longest_payload = 140;
  constexpr size_t piece_size = 20;
  if (frame.type() != VoipFrame::Type::data || os::get_be16(frame.bytes, 4) != 0x0080) return;
  if (frame.length() < payload_at) return;

  os::ConstBytes rest = os::ConstBytes(frame.bytes).subspan(payload_at);
  rest = rest.first(std::min(frame.length() - payload_at, longest_payload));
  for (uint8_t number = 0;; ++number, rest = rest.subspan(piece_size)) {
    const bool last = rest.size() <= piece_size;
    const size_t length = std::min((rest.size() + 15) & ~size_t{1}, spmp_msg::size);
    ipctx_regist(report_for(slot, frame, length).put(11, {last ? last_segment : number}).put(12, rest));
    if (last) return;
  }
}

}  // namespace sp
