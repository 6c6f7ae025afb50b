// The MP's texts for a phone's display.
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/display_commands.h"
#include "sp_app/dli/messages/opcode_list.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {
namespace {

enum class Opcode : uint8_t {
  end = 0,
  clear_all = 1,
  clear_upper = 2,
  clear_lower = 3,
  shift_left = 6,
  shift_right = 7,
  text = 8,
  stored_text = 9,
  canned_message = 10,
  home = 11,
  blank = 12,
  first_lcd_mode = 13,
  cursor = 29,
  hangul_text = 30,
  time_text = 31,
};

constexpr FixedCommand lcd_modes[] = {
    cdns_msg,   cds_msg,     cins_msg,   cis_msg,    dfcfbf_msg, dfcfbo_msg, dfcobf_msg, dfcobo_msg,
    docfbf_msg, docfbo__msg, docobf_msg, docobo_msg, cmsl_msg,   cmsr_msg,   dssl_msg,   dssr_msg,
};

void show_text(HwPort station, Opcode opcode, OpcodeList& list) {
  const auto text = list.text();
  if (!text) return;
  if (opcode == Opcode::text) return dchar_msg(station, *text);
  opcode == Opcode::hangul_text ? dsp_hangul_msg(station, *text) : dsp_time_hangul_msg(station, *text);
}

// Opcodes 4 and 5, cursor on and off, do nothing; nor does any unknown one.
void obey(HwPort station, Opcode opcode, OpcodeList& list) {
  switch (opcode) {
    case Opcode::clear_all: return allclr_msg(station);
    case Opcode::clear_upper: return uppclr_msg(station);
    case Opcode::clear_lower: return lowclr_msg(station);
    case Opcode::home: return crhome_msg(station);
    case Opcode::shift_left: return shlft_msg(station, list.byte());
    case Opcode::shift_right: return shrt_msg(station, list.byte());
    case Opcode::blank: return blank_msg(station, list.byte());
    case Opcode::cursor: return crpos_msg(station, list.byte());
    case Opcode::canned_message: return dgpcan_msg(station, list.byte());
    case Opcode::text:
    case Opcode::hangul_text:
    case Opcode::time_text: return show_text(station, opcode, list);
    case Opcode::stored_text: {
      const uint8_t capitals = list.byte();
      return dlican_msg(station, capitals, list.byte());
    }
    default: {
      const size_t mode = os::raw(opcode) - os::raw(Opcode::first_lcd_mode);
      if (mode < std::size(lcd_modes)) lcd_modes[mode](station);
    }
  }
}

void PageDisplayMsg(HwPort station) {
  lcdtb[station].append({phone_command::characters, {'P', 'a', 'g', 'e', ' '}});
  lcdtb[station].append({phone_command::characters, {'f', 'r', 'o', 'm', ' '}});
}

// Who is paging follows on the upper line, and a second text takes the lower.
void show_page(HwPort station, const mid_msg_rec& msg) {
  allclr_msg(station);
  PageDisplayMsg(station);

  OpcodeList texts(msg);
  const auto first = texts.counted_text();
  if (!first) return;
  dchar_msg(station, *first);
  if (const auto second = texts.counted_text()) {
    crpos_msg(station, lcd_position::lower_line);
    dchar_msg(station, *second);
  }
}

}  // namespace

void mid_13_subid_0(const mid_msg_rec& msg) { obey_list(msg, obey); }

// 25/1: a page that opens the loudspeaker.
void mid_25_subid_1(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 1);
  if (!station) return;
  spkr_on_mic_off_msg(*station);
  show_page(*station, msg);
}

void mid_25_subid_2(const mid_msg_rec& msg) {
  if (const auto station = addressed_phone(msg, 1)) show_page(*station, msg);
}

}  // namespace sp
