// The numbered tasks of the system, and the head of every message between them.
#pragma once

#include <array>
#include <cstdint>

#include "os/bytes.h"

namespace os {

// The tasks that the modules deal with. Any other number below task_count is a task too.
enum class Task : uint8_t {
  config = 0,
  error_handler = 1,
  number_plan = 2,
  diagnostics = 4,
  data_modules = 5,
  call = 6,
  lan_spare = 15,
  h323 = 18,
  sip = 19,
  line_reports = 22,        // the source of sp_app's reports
  voice_mail_strings = 26,  // the source of what a voice-mail unit sends
  sp_main = 27,
  sp_10ms = 28,
  sp_50ms = 29,
  wireless = 32,
  bri_main = 50,
  function_test = 67,
  cli_server = 72,
  voice_mail = 80,
  log = 128,
  heartbeat = 132,
  log_cli = 133,
  external = 238,  // outside the table, yet valid as a source
};

constexpr size_t task_count = 144;

constexpr size_t task_record_length = 336;
constexpr size_t envelope_record_length = 500;

extern const std::array<const char*, task_count> vSYS_TaskNameTbl;

// Every record to a task has that task's length, so a reader never parses a byte stream.
inline constexpr auto vSYS_TaskMsgLengthTbl = [] {
  std::array<uint16_t, task_count> lengths{};
  lengths.fill(task_record_length);
  lengths[raw(Task::h323)] = lengths[raw(Task::sip)] = envelope_record_length;
  lengths[raw(Task::voice_mail)] = 64;
  return lengths;
}();

struct task_msg_hdr {
  static constexpr uint8_t start_mark = '~';
  static constexpr uint8_t second_mark = 0x80;

  static constexpr size_t port_at = 2;
  static constexpr size_t length_at = 4;
  static constexpr size_t destination_at = 6;
  static constexpr size_t source_at = 7;
  static constexpr size_t id_at = 8;
  static constexpr size_t sub_at = 9;
  static constexpr size_t size = 10;

  uint16_t port = 0;
  uint16_t length = 0;  // header included
  Task destination{};
  Task source{};
  uint8_t id = 0;
  uint8_t sub = 0;

  static constexpr task_msg_hdr read(ConstBytes message) {
    return {.port = get_le16(message, port_at),
            .length = get_le16(message, length_at),
            .destination = Task{message[destination_at]},
            .source = Task{message[source_at]},
            .id = message[id_at],
            .sub = message[sub_at]};
  }

  constexpr void write(Bytes message) const {
    message[0] = start_mark;
    message[1] = second_mark;
    put_le16(message, port_at, port);
    put_le16(message, length_at, length);
    message[destination_at] = raw(destination);
    message[source_at] = raw(source);
    message[id_at] = id;
    message[sub_at] = sub;
  }
};

}  // namespace os
