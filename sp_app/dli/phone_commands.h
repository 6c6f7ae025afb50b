// The commands that the digital terminals understand.
#pragma once

#include "sp_app/dli/command_queues.h"

namespace sp {

// Where only the MP and the phone know what a setting means, it goes by its number.
namespace phone_command {
constexpr uint8_t voice_mail_start = 0x15;
constexpr uint8_t control = 0x89;
constexpr uint8_t setting_fields = 0x8A;
constexpr uint8_t setting_8b = 0x8B;
constexpr uint8_t characters = 0x8C;
constexpr uint8_t canned_message = 0x8D;
constexpr uint8_t lcd_control = 0x8E;
constexpr uint8_t cursor_position = 0x8F;
constexpr uint8_t blank_from = 0x90;
constexpr uint8_t shift_left = 0x91;
constexpr uint8_t shift_right = 0x92;
constexpr uint8_t display_mode = 0x93;
constexpr uint8_t date_and_time = 0x94;
constexpr uint8_t display_pair = 0x95;
constexpr uint8_t data_settings = 0x96;
constexpr uint8_t data_canned_message = 0x97;
constexpr uint8_t data_characters = 0x98;
constexpr uint8_t position_setting = 0x9A;
constexpr uint8_t data_value = 0x9F;
constexpr uint8_t setting_a0 = 0xA0;
constexpr uint8_t ring_cadence = 0xA1;
constexpr uint8_t open_loop = 0xA2;
constexpr uint8_t hook_timing = 0xA3;
constexpr uint8_t control_pair = 0xA4;
constexpr uint8_t door_relay = 0xA5;
constexpr uint8_t setting_a6 = 0xA6;
constexpr uint8_t field_7_extension = 0xA8;
constexpr uint8_t hook_confirmation = 0xA9;
constexpr uint8_t hook_limits = 0xAA;
constexpr uint8_t time_text = 0xAD;
constexpr uint8_t hangul = 0xAE;
constexpr uint8_t second_fields = 0xAF;
constexpr uint8_t field_0_extension = 0xB0;
constexpr uint8_t setting_b1 = 0xB1;
}  // namespace phone_command

// The terminal answers it with a version event.
constexpr dgp_cmd_entry version_request{phone_command::display_mode, {0x88}};

// The command byte is the state that the LED shall take, 0x80 to 0x87.
inline void Send_led_msg(HwPort station, uint8_t command, uint8_t led) {
  EtcTb[station].append({command, {led}});
}

}  // namespace sp
