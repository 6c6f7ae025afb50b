/*
 * Joins the long frames of a terminal into one text and reports it. Each terminal has one
 * unfinished text in LARGE_LCD_MSG: a first segment opens it, later ones with the same id add to
 * it, and the last sends it off and empties it.
 */
#include "sp_app/dli/link/long_text.h"

#include "sp_app/dli/events/terminal_reports.h"
#include "sp_app/dli/link/frames.h"

namespace sp {
namespace {

constexpr size_t longest_text = 21;
constexpr size_t framing_bytes = 2;
constexpr uint8_t first_top_bit = 0x10;

enum class Segment : uint8_t { first = 0, last = 3 };  // the other two lie between

struct Text {
  uint8_t id;
  std::array<uint8_t, longest_text> data;
  uint8_t MSG_LENG;
  bool FIRST_FRAME;  // a first segment has come, and its last has not

  void discard() {
    MSG_LENG = 0;
    FIRST_FRAME = false;
  }

  // The payload must be longer than the two framing bytes, which collect_text ensures, or the
  // subtraction would wrap. A last byte of 0x90 gives the top bit to the first data byte alone, so
  // 0x41 becomes 0xC1. Data past 21 bytes is dropped.
  void append(os::ConstBytes payload) {
    for (size_t i = 0; i < payload.size() - framing_bytes && MSG_LENG < longest_text; ++i) {
      const bool top_bit = payload.back() & first_top_bit >> i;
      data[MSG_LENG++] = frame::value_of(payload[1 + i]) | top_bit << 7;
    }
  }
};

constinit PerTerminal<Text> LARGE_LCD_MSG{};

}  // namespace

void collect_text(Terminal terminal, os::ConstBytes payload) {
  if (payload.empty()) return;
  Text& text = LARGE_LCD_MSG[terminal];
  const uint8_t id = frame::value_of(payload.front());
  if (payload.size() <= framing_bytes) {
    text.id = id;
    text.MSG_LENG = 0;
    return Send_Large_msg(terminal, id, {});
  }

  const Segment segment{frame::number_in(payload.back())};
  // A text that fits in one frame comes as a last segment with no first before it.
  const bool belongs = text.FIRST_FRAME ? id == text.id : segment == Segment::last;
  if (segment == Segment::first) {
    text = {.id = id, .FIRST_FRAME = true};
  } else if (!belongs) {
    return text.discard();
  }
  text.append(payload);
  if (segment != Segment::last) return;
  Send_Large_msg(terminal, id, {text.data.data(), text.MSG_LENG});
  text.discard();
}

void drop_text(Terminal terminal) { LARGE_LCD_MSG[terminal].discard(); }

}  // namespace sp
