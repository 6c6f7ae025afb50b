// The MP's messages for a phone's audio, clock and LEDs.
#include "sp_app/core/soft_clock.h"
#include "sp_app/dli/led_map.h"
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/display_commands.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {
namespace {

// By the opcodes of 12/0.
// clang-format off
constexpr FixedCommand controls[] = {
    /*  0 */ spkr_on_msg,     spkr_off_msg,    mute_on_msg,      mute_off_msg,
    /*  4 */ ktone_on_msg,    ktone_off_msg,   dur_on_msg,       dur_off_msg,
    /*  8 */ clkmd_12_msg,    clkmd_24_msg,    date_kor_up_msg,  date_kor_lo_msg,
    /* 12 */ date_usa_up_msg, date_usa_lo_msg, time_on_msg,      time_off_msg,
    /* 16 */ req_vers_msg,    dor_rly_msg,     spf_mode_msg,     hfu_mode_msg,
    /* 20 */ mic_on_msg,      mic_off_msg,     hdset_on_msg,     hdset_off_msg,
    /* 24 */ ofhk_ring_msg,   cursor_on_msg,   cursor_off_msg,   path_to_hand,
    /* 28 */ path_to_spkr,    external_mic_on, external_mic_off,
};
// clang-format on

// A value that the phone takes as one of a run of control codes.
struct Choice {
  uint8_t first_value;
  uint8_t count;
  uint8_t first_code;
  uint8_t further_bytes = 0;
};

void pass_choice(const mid_msg_rec& msg, const Choice& choice) {
  const auto station = addressed_phone(msg, 1);
  const uint8_t index = msg.data(0) - choice.first_value;
  if (!station || index >= choice.count) return;
  const std::array<uint8_t, 2> bytes{os::low_byte(choice.first_code + index), msg.data(1)};
  EtcTb[*station].append({phone_command::control, os::ConstBytes(bytes).first(1 + choice.further_bytes)});
}

constexpr size_t date_and_time_size = 6;

struct DateAndTime {
  uint8_t weekday, day, month, hour, minute;

  explicit DateAndTime(const mid_msg_rec& msg)
      : weekday(msg.data(1)), day(msg.data(2)), month(msg.data(3)), hour(msg.data(4)), minute(msg.data(5)) {}

  void send_to(HwPort station) const {
    EtcTb[station].append({phone_command::date_and_time, {month, day, weekday, hour, minute}});
  }

  void set_system_clock() const {
    system_clock.month = month;
    system_clock.day = day;
    system_clock.hour = hour;
    system_clock.minute = minute;
  }
};

}  // namespace

// 12/0: a count, and that many opcodes.
void mid_12_subid_0(const mid_msg_rec& msg) {
  constexpr uint8_t most_opcodes = 23;
  const auto station = addressed_phone(msg, 2);
  if (!station || msg.data(0) > most_opcodes) return;
  for (const uint8_t opcode : msg.data_from(1, msg.data(0))) {
    if (opcode < std::size(controls)) controls[opcode](*station);
  }
}

void mid_14_subid_0(const mid_msg_rec& msg) { pass_choice(msg, {0, 8, 0x8D}); }
void mid_16_subid_0(const mid_msg_rec& msg) { pass_choice(msg, {0, 6, 0xA1}); }
void mid_17_subid_0(const mid_msg_rec& msg) { pass_choice(msg, {0, 6, 0xA7}); }
void mid_22_subid_0(const mid_msg_rec& msg) { pass_choice(msg, {0, 13, 0xC3, 1}); }

void mid_18_subid_0(const mid_msg_rec& msg) {
  pass_choice(msg, {0, 13, 0x80});
  pass_choice(msg, {13, 4, 0xDD});
}

void mid_1A_subid_0(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, 1);
  if (station) EtcTb[*station].append({phone_command::control_pair, msg.data_from(0, 2)});
}

// 10/0: the call-duration display.
void mid_10_subid_0(const mid_msg_rec& msg) {
  enum Action { set, show, hide, place };
  const auto station = addressed_phone(msg);
  if (!station) return;
  switch (msg.data(0)) {
    case set: return lcdtb[*station].append({phone_command::display_pair, msg.data_from(1, 2)});
    case show: return dur_on_msg(*station);
    case hide: return dur_off_msg(*station);
    case place:
      return EtcTb[*station].append({phone_command::position_setting, {narrow_position_byte(msg.data(1))}});
    default: return;
  }
}

// 0F/0: the date and time for every phone.
void mid_F_subid_0(const mid_msg_rec& msg) {
  if (msg.data_length() < date_and_time_size) return;
  const DateAndTime now(msg);
  for_activated_stations([&](HwPort station) {
    if (is_digital_phone(station)) now.send_to(station);
  });
  now.set_system_clock();
}

void mid_F_subid_1(const mid_msg_rec& msg) {
  if (msg.data(0) == 0) mid_F_subid_0(msg);
}

// 0F/2: for one phone.
void mid_F_subid_2(const mid_msg_rec& msg) {
  const auto station = addressed_phone(msg, date_and_time_size);
  if (!station) return;
  const DateAndTime now(msg);
  now.send_to(*station);
  now.set_system_clock();
}

// 11/0 to 11/7: the sub-id chooses the state of the listed LEDs.
void mid_11_subid_0(const mid_msg_rec& msg) {
  constexpr std::array<uint8_t, 8> led_states{0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x81};
  if (msg.data_length() < 2 || !Port2LP(msg.port()) || msg.sub() >= led_states.size()) return;
  Send_LEDmsg(msg, led_states[msg.sub()]);
}

}  // namespace sp
