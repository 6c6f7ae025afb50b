// The display commands that take a position or a text.
#pragma once

#include <optional>

#include "sp_app/dli/messages/fixed_commands.h"

namespace sp {

// The MP's codes for places on the display: add the column within the part.
namespace lcd_position {
constexpr uint8_t upper_line = 0x00;
constexpr uint8_t lower_line = 0x10;
constexpr uint8_t right_part = 0x40;  // columns 16 to 23 of a wide display
constexpr uint8_t left_columns = 16;
constexpr uint8_t right_columns = 8;
}  // namespace lcd_position

// As the phone wants it; nothing for a code that is no place.
std::optional<uint8_t> position_byte(uint8_t position);

// The same from the low five bits alone, which always name a place.
inline uint8_t narrow_position_byte(uint8_t position) { return *position_byte(position & 0x1F); }

void crpos_msg(HwPort station, uint8_t position);
void blank_msg(HwPort station, uint8_t position);
void shlft_msg(HwPort station, uint8_t position);
void shrt_msg(HwPort station, uint8_t position);

void uppclr_msg(HwPort station);
void lowclr_msg(HwPort station);
void allclr_msg(HwPort station);  // also drops what waits in the display queue

// Six characters to an entry.
void queue_text(HwPort station, uint8_t command, os::ConstBytes text);
void dchar_msg(HwPort station, os::ConstBytes text);
void dgpcan_msg(HwPort station, uint8_t number);

// A text stored here, with its capitals as `mode` says: none, all, every other letter, or the first word of
// each entry.
void queue_canned_text(HwPort station, uint8_t command, uint8_t mode, uint8_t number);
void dlican_msg(HwPort station, uint8_t mode, uint8_t number);

// In these texts two bytes above 0x80 are one Hangul character. dsp_hangul_msg stops after `count` bytes,
// or one more to keep a character whole.
void dsp_hangul_msg(HwPort station, os::ConstBytes text, size_t count = SIZE_MAX);
void dsp_time_hangul_msg(HwPort station, os::ConstBytes text);

}  // namespace sp
