#include "sp_app/dli/messages/display_commands.h"

#include <algorithm>
#include <string_view>

namespace sp {
namespace {

using Parameters = std::array<uint8_t, dgp_cmd_entry::most_parameters>;

constexpr std::array<std::string_view, 1> DLICannDb{"Line processor"};

enum class Capitals : uint8_t { as_stored, all, alternate, first_word };

void queue_at(HwPort station, uint8_t command, uint8_t position) {
  if (const auto byte = position_byte(position)) lcdtb[station].append({command, {*byte}});
}

void clear_line(HwPort station, uint8_t line) {
  blank_msg(station, line);
  crpos_msg(station, line);
}

void capitalise(os::Bytes text, Capitals mode) {
  bool converted = false;
  bool first_word = true;
  for (uint8_t& character : text) {
    const bool lower = character >= 'a' && character <= 'z';
    first_word &= lower;
    converted = lower && (mode == Capitals::all || (mode == Capitals::alternate && !converted) ||
                          (mode == Capitals::first_word && first_word));
    if (converted) character -= 'a' - 'A';
  }
}

// Beyond its end a text reads as 0. So does the byte 0x80, which is neither a character nor half of one.
class HangulReader {
 public:
  explicit HangulReader(os::ConstBytes text) : text_(text) {}

  size_t consumed() const { return at_; }
  bool at_half(size_t ahead = 0) const { return peek(ahead) > 0x80; }
  bool at_pair() const { return at_half() && at_half(1); }

  uint8_t take() {
    const uint8_t byte = peek(0);
    ++at_;
    return byte == 0x80 ? 0 : byte;
  }

 private:
  uint8_t peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : 0; }

  os::ConstBytes text_;
  size_t at_ = 0;
};

// Five bytes, and a mask of those that are halves of a character. A character is never split between entries.
Parameters hangul_parameters(HangulReader& reader, size_t count) {
  constexpr size_t places = 5;
  Parameters bytes{};
  for (size_t place = 0; place < places && reader.consumed() < count; ++place) {
    if (!reader.at_half()) {
      bytes[place] = reader.take();
    } else if (place == places - 1) {
      break;
    } else if (reader.at_pair()) {
      bytes[places] |= 0b11 << place;
      bytes[place] = reader.take();
      bytes[++place] = reader.take();
    } else {
      reader.take();
    }
  }
  return bytes;
}

// The entry's number, two cells of two bytes, and a mask of the bytes that are halves of a character.
Parameters time_text_parameters(HangulReader& reader, uint8_t number) {
  Parameters bytes{number};
  for (const size_t cell : {0, 2}) {
    if (reader.at_pair()) {
      bytes.back() |= 0b11 << cell;
      bytes[1 + cell] = reader.take();
    } else if (reader.at_half()) {
      reader.take();
    }
    bytes[2 + cell] = reader.take();
  }
  return bytes;
}

}  // namespace

std::optional<uint8_t> position_byte(uint8_t position) {
  using namespace lcd_position;
  const bool right = position & right_part;
  const uint8_t column = position & ~(lower_line | right_part);
  if (column >= (right ? right_columns : left_columns)) return std::nullopt;
  return (position & lower_line ? 0xC0 : 0x80) + (right ? left_columns : 0) + column;
}

void crpos_msg(HwPort station, uint8_t position) {
  queue_at(station, phone_command::cursor_position, position);
}
void blank_msg(HwPort station, uint8_t position) { queue_at(station, phone_command::blank_from, position); }
void shlft_msg(HwPort station, uint8_t position) { queue_at(station, phone_command::shift_left, position); }
void shrt_msg(HwPort station, uint8_t position) { queue_at(station, phone_command::shift_right, position); }

void uppclr_msg(HwPort station) { clear_line(station, lcd_position::upper_line); }
void lowclr_msg(HwPort station) { clear_line(station, lcd_position::lower_line); }

void allclr_msg(HwPort station) {
  lcdtb[station].clear();
  for (const FixedCommand& command : {dur_off_msg, time_off_msg, cins_msg, clear_lcd}) command(station);
}

void queue_text(HwPort station, uint8_t command, os::ConstBytes text) {
  for (; !text.empty(); text = os::slice(text, dgp_cmd_entry::most_parameters))
    lcdtb[station].append({command, text});
}

void dchar_msg(HwPort station, os::ConstBytes text) { queue_text(station, phone_command::characters, text); }

void dgpcan_msg(HwPort station, uint8_t number) {
  lcdtb[station].append({phone_command::canned_message, {number}});
}

void queue_canned_text(HwPort station, uint8_t command, uint8_t mode, uint8_t number) {
  if (number >= DLICannDb.size() || mode > os::raw(Capitals::first_word)) return;
  for (std::string_view text = DLICannDb[number]; !text.empty();) {
    Parameters bytes{};
    const os::Bytes piece = os::slice(os::Bytes(bytes), 0, text.size());
    std::copy_n(text.begin(), piece.size(), piece.begin());
    text.remove_prefix(piece.size());
    capitalise(piece, Capitals{mode});
    queue_text(station, command, piece);
  }
}

void dlican_msg(HwPort station, uint8_t mode, uint8_t number) {
  queue_canned_text(station, phone_command::characters, mode, number);
}

void dsp_hangul_msg(HwPort station, os::ConstBytes text, size_t count) {
  count = std::min(count, text.size());
  for (HangulReader reader(text); reader.consumed() < count;) {
    lcdtb[station].append({phone_command::hangul, hangul_parameters(reader, count)});
  }
}

void dsp_time_hangul_msg(HwPort station, os::ConstBytes text) {
  constexpr uint8_t entries = 5;
  HangulReader reader(text);
  for (uint8_t number = 0; number < entries; ++number) {
    EtcTb[station].append({phone_command::time_text, time_text_parameters(reader, number)});
  }
}

}  // namespace sp
