#include "isdn_kit/q921/frame.h"

namespace brm::q921 {
namespace {

constexpr uint8_t address_end = 0x01;
constexpr uint8_t command_response = 0x02;  // set in the network's commands and in the user's responses
constexpr uint8_t not_information = 0x01;
constexpr uint8_t unnumbered = 0x03;
constexpr uint8_t unnumbered_poll = 0x10;
constexpr uint8_t numbered_poll = 0x01;

struct Format {
  FrameType type;
  std::optional<Role> only_as;
  size_t information_limit = 0;
};

constexpr Format formats[] = {
    {FrameType::information, Role::command, most_information},
    {FrameType::rr},
    {FrameType::rnr},
    {FrameType::rej},
    {FrameType::ui, Role::command, most_information},
    {FrameType::dm, Role::response},
    {FrameType::disc, Role::command},
    {FrameType::ua, Role::response},
    {FrameType::sabme, Role::command},
    {FrameType::frmr, Role::response, 5},
    {FrameType::xid, {}, most_information},
};

bool is_numbered(uint8_t control) { return (control & unnumbered) != unnumbered; }

bool is_well_formed(const Frame& frame) {
  for (const Format& format : formats) {
    if (format.type != frame.type) continue;
    return format.only_as.value_or(frame.role) == frame.role &&
           frame.information.size() <= format.information_limit;
  }
  return false;
}

}  // namespace

std::optional<Frame> decode_frame(os::ConstBytes bytes, AccessMode receiver) {
  if (bytes.size() < 3 || (bytes[0] & address_end) != 0 || (bytes[1] & address_end) == 0) return {};
  const uint8_t control = bytes[2];
  if (is_numbered(control) && bytes.size() < 4) return {};

  Frame frame;
  frame.sapi = bytes[0] >> 2;
  frame.tei = bytes[1] >> 1;
  const bool marked = (bytes[0] & command_response) != 0;
  frame.role = marked == (receiver == AccessMode::user) ? Role::command : Role::response;
  if (is_numbered(control)) {
    frame.type = (control & not_information) != 0 ? FrameType{control} : FrameType::information;
    frame.ns = control >> 1;
    frame.nr = bytes[3] >> 1;
    frame.poll = (bytes[3] & numbered_poll) != 0;
    frame.information = bytes.subspan(4);
  } else {
    frame.type = static_cast<FrameType>(control & ~unnumbered_poll);
    frame.poll = (control & unnumbered_poll) != 0;
    frame.information = bytes.subspan(3);
  }
  if (!is_well_formed(frame)) frame.type = FrameType::rejected;
  return frame;
}

os::ConstBytes encode_frame(const Frame& frame, AccessMode sender, FrameBuffer& buffer) {
  const bool marked = (frame.role == Role::command) == (sender == AccessMode::network);
  const uint8_t control = os::raw(frame.type);
  size_t size = 0;
  buffer[size++] = frame.sapi << 2 | (marked ? command_response : 0);
  buffer[size++] = frame.tei << 1 | address_end;
  if (is_numbered(control)) {
    buffer[size++] = frame.type == FrameType::information ? frame.ns << 1 : control;
    buffer[size++] = frame.nr << 1 | (frame.poll ? numbered_poll : 0);
  } else {
    buffer[size++] = control | (frame.poll ? unnumbered_poll : 0);
  }
  size += os::put_bytes(buffer, size, frame.information);
  return {buffer.data(), size};
}

}  // namespace brm::q921
