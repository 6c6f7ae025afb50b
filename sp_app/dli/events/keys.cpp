/*
 * Turns a key or control byte from a terminal into a message for the MP, by the kind of terminal.
 * The report functions check line power, then call the handler of that kind. The phone, console
 * and adapter handlers share the hook and digit helpers, whose result says whether the byte was
 * used. Only a voice-mail unit's bytes are kept between calls: they gather per port in dli_rxtb
 * until an end mark sends them off or drop_string clears them.
 */
#include "sp_app/dli/events/keys.h"

#include "sp_app/core/line_power.h"
#include "sp_app/core/line_reports.h"

namespace sp {
namespace {

constexpr uint8_t on_hook = 11;
constexpr uint8_t off_hook = 12;
constexpr uint8_t flash = 13;
constexpr uint8_t first_digit = 48;
constexpr uint8_t last_digit = 59;  // star and hash follow the 9
constexpr uint8_t from_keypad = 1;

constexpr uint8_t open_loop_ended = 0;

bool report_hook(HwPort station, uint8_t key) {
  if (key == on_hook) hon_msg(station, 0);
  if (key == off_hook) hof_msg(station, 0);
  return key == on_hook || key == off_hook;
}

// Key 53 is reported as digit 5, star (58) as 10 and hash (59) as 11.
bool report_digit(HwPort station, uint8_t key) {
  if (key < first_digit || key > last_digit) return false;
  dgt_msg(station, key - first_digit, from_keypad);
  return true;
}

void DSS_KEY(HwPort station, uint8_t key) {
  if (!report_hook(station, key)) key_msg(station, key);
}

void PHONE_KEY(HwPort station, uint8_t key) {
  // Digits must be tried first, since DSS_KEY sends all but the hook keys as plain key numbers.
  if (!report_digit(station, key)) DSS_KEY(station, key);
}

void DOOR_KEY(HwPort station, uint8_t key) {
  if (key == off_hook) hof_msg(station, 0);
}

void SLT_KEY(HwPort station, uint8_t key) {
  if (key == flash) return flash_msg(station, 0);
  // The digit test's result is dropped, so a key that is none of these is ignored, where a key
  // phone would report it.
  if (!report_hook(station, key)) report_digit(station, key);
}

void SLT_CNTL(HwPort station, uint8_t value) {
  if (value == open_loop_ended) PDend_msg(station);
}

// Each setting has a run of values, and is reported as the place in its run.
void SIM_CNTL(HwPort station, uint8_t value) {
  struct Setting {
    uint8_t count;
    void (*report)(HwPort, uint8_t);
  };
  static constexpr Setting settings[] = {
      {10, speed_msg}, {2, [](HwPort port, uint8_t dropped) { dtr_msg(port, !dropped); }},
      {3, parity_msg}, {3, stop_msg},
      {4, length_msg}, {1, [](HwPort port, uint8_t) { autobaud_msg(port); }},
  };
  // Each run passed over is subtracted. Value 13 loses 10 and 2 and is reported as parity 1; 22
  // ends at autobaud, and 23 or more matches nothing.
  for (const Setting& setting : settings) {
    if (value < setting.count) return setting.report(station, value);
    value -= setting.count;
  }
}

// A voice-mail unit spells out its reports: the id as a character from '0' to 'W', the data, an end mark.
struct VoiceMailString {
  uint8_t count;
  std::array<uint8_t, 31> characters;
};

constinit PerPort<VoiceMailString> dli_rxtb{};

void KQX_400_msg(HwPort station, const VoiceMailString& string) {
  constexpr size_t characters_at = 11;
  // A count of 5 puts four characters at 11 to 14 and gives the length 18, the sum being rounded
  // down to even.
  const size_t even_length = (string.count + 13) & ~1U;
  const uint16_t length = even_length < spmp_msg::size ? even_length : spmp_msg::size;
  spmp_msg report;
  os::task_msg_hdr{system_port(station).value, length, Task::call, Task::voice_mail_strings,
                   string.characters[0],       0xFF}
      .write(report.bytes());
  ipctx_regist(report.put(characters_at, os::ConstBytes(&string.characters[1], string.count - 1)));
}

void KQX_400_RX_HANDLING(HwPort station, uint8_t character) {
  constexpr uint8_t end_mark = 127;
  VoiceMailString& string = dli_rxtb[station];
  // The end mark lies above 'W', so it cannot end an empty string; KQX_400_msg relies on that when
  // it takes 1 from the count.
  if (string.count == 0 && (character < '0' || character > 'W')) return;

  // Tested before the end mark, so the byte after 31 stored characters discards them whatever it
  // is; the longest string reported has 30, id included.
  if (string.count == string.characters.size()) {
    string.count = 0;  // too long
  } else if (character == end_mark) {
    KQX_400_msg(station, string);
    string.count = 0;
  } else {
    string.characters[string.count++] = character;
  }
}

}  // namespace

void report_key(HwPort station, TerminalType type, uint8_t key) {
  if (!SNO2PWRNO[station]) return;
  switch (kind_of(type)) {
    case TerminalKind::key_phone: return PHONE_KEY(station, key);
    case TerminalKind::console: return DSS_KEY(station, key);
    case TerminalKind::data_module: return char_msg(station, key);
    case TerminalKind::door_phone: return DOOR_KEY(station, key);
    case TerminalKind::single_line_adapter: return SLT_KEY(station, key);
    case TerminalKind::voice_mail_terminal: return VMS_msg(station, key);
    case TerminalKind::voice_mail_unit: return KQX_400_RX_HANDLING(station, key);
    case TerminalKind::large_display_phone:
    case TerminalKind::unknown: return;
  }
}

void report_control(HwPort station, TerminalType type, uint8_t value) {
  if (!SNO2PWRNO[station]) return;
  if (kind_of(type) == TerminalKind::data_module) SIM_CNTL(station, value);
  if (kind_of(type) == TerminalKind::single_line_adapter) SLT_CNTL(station, value);
}

void LONG_KEY(HwPort station, TerminalType type, uint8_t key, LongKey phase) {
  if (!SNO2PWRNO[station] || !is_announcing_phone(type)) return;
  phase == LongKey::start ? long_start_msg(station, key, from_keypad)
                          : long_continue_msg(station, key, from_keypad);
}

void drop_string(HwPort station) { dli_rxtb[station].count = 0; }

}  // namespace sp
