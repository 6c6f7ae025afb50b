// The commands that the digital terminals understand.
#pragma once

#include "sp_app/dli/command_queues.h"

namespace sp {

namespace phone_command {
constexpr uint8_t voice_mail_start = 0x15;
constexpr uint8_t control = 0x89;
constexpr uint8_t display_mode = 0x93;
constexpr uint8_t open_loop = 0xA2;
}  // namespace phone_command

// The parameters of phone_command::display_mode.
namespace display_mode {
constexpr uint8_t version_request = 0x88;
}  // namespace display_mode

inline void req_vers_msg(dgp_cmd_queue_rec& queue) {
  queue.append({phone_command::display_mode, {display_mode::version_request}});
}

// The command byte is the state that the LED shall take, 0x80 to 0x87.
inline void Send_led_msg(HwPort station, uint8_t command, uint8_t led) {
  EtcTb[station].append({command, {led}});
}

}  // namespace sp
