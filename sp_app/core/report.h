// A report to the MP, and the ways in which one is posted. A failed post is not retried.
#pragma once

#include <initializer_list>

#include "os/tasks.h"
#include "sp_app/core/port_maps.h"

namespace sp {

using os::Task;

enum class ReportId : uint8_t {
  key = 0x00,
  off_hook = 0x01,
  on_hook = 0x02,
  flash = 0x03,
  digit = 0x04,
  answer = 0x05,
  no_ring = 0x06,
  loop = 0x07,
  tone = 0x08,
  released = 0x0B,
  flash_end = 0x0C,
  memory = 0x0D,
  alarm_input = 0x0F,
  recorder_read = 0x11,
  voice_mail = 0x12,
  attendant = 0x13,
  caller_id = 0x14,
  phone_version = 0x15,
  meter = 0x16,
  recall = 0x17,
  wink = 0x19,        // to the call task
  cti_module = 0x19,  // to the configuration task
  pri_restart = 0x1A,
  reversal = 0x1E,
  data_ready = 0x20,
  data_speed = 0x21,
  data_parity = 0x22,
  data_stop_bits = 0x23,
  data_autobaud = 0x24,
  data_character = 0x25,
  long_text = 0x28,
  long_key_start = 0x29,
  long_key_continue = 0x2A,
  caller_id_send = 0x2E,
  digits_sent = 0x30,
  open_loop_end = 0x31,
  loop_test = 0x32,
  lp_status = 0x33,
  lp_up = 0x34,
  lp_down = 0x35,
  card_in = 0x36,
  card_out = 0x37,
  phone_up = 0x38,
  phone_down = 0x39,
  announcement = 0x3A,
  t1_restart = 0x3B,
  extra_receivers = 0x3C,
  card_version = 0x3D,
  lp_version = 0x3F,
  mfc_test = 0x40,
  self_test = 0x40,  // to the function test
  test_result = 0x41,
  alarm = 0x42,
  download_started = 'A',  // the five of a download go to the data task
  file_request = 'B',
  file_version = 'C',
  file_blocks = 'D',
  test_blocks = 'E',
  activity = 0x48,
  alive = 0x4A,
  power_status = 0x4B,
  epld_versions = 0x4C,
  option_modes = 0x50,
  pcb_versions = 0x51,
  span_hardware = 0x52,
  hardware_versions = 0x53,
  universal_restarted = 0x55,
  query_answer = 0x61,
};

// All 32 bytes travel, whatever the length field says; those that are not set are 0.
class spmp_msg {
 public:
  static constexpr size_t size = 32;
  static constexpr size_t data_at = os::task_msg_hdr::size;

  spmp_msg() = default;
  spmp_msg(Task destination, SystemPort port, uint16_t length, ReportId id, uint8_t sub = 0) {
    os::task_msg_hdr{port.value, length, destination, Task::line_reports, os::raw(id), sub}.write(bytes_);
  }

  // `at` counts from the start of the message. What does not fit is left out.
  spmp_msg& put(size_t at, os::ConstBytes values) {
    os::put_bytes(bytes_, at, values);
    return *this;
  }
  spmp_msg& put(size_t at, std::initializer_list<uint8_t> values) {
    return put(at, os::ConstBytes(values.begin(), values.size()));
  }
  spmp_msg& data(std::initializer_list<uint8_t> values) { return put(data_at, values); }

  os::Bytes bytes() { return bytes_; }

 private:
  std::array<uint8_t, size> bytes_{};
};

void ipctx_regist(spmp_msg report);

// The usual report of twelve bytes.
void TASK_msg(SystemPort port, Task destination, ReportId id, uint8_t sub = 0, uint8_t data = 0);

inline void CM_CALL_msg(SystemPort port, ReportId id, uint8_t sub = 0, uint8_t data = 0) {
  TASK_msg(port, Task::call, id, sub, data);
}
inline void CALL_msg(LocalPort port, ReportId id, uint8_t sub = 0, uint8_t data = 0) {
  CM_CALL_msg(system_port(port), id, sub, data);
}
inline void DATA_msg(HwPort port, ReportId id, uint8_t sub = 0, uint8_t data = 0) {
  TASK_msg(system_port(port), Task::data_modules, id, sub, data);
}

void cid_CALL_msg(HwPort port, ReportId id, uint8_t sub, uint8_t data = 0);
void AFT_msg(SystemPort port, Task destination, ReportId id, uint8_t sub, uint8_t data,
             std::span<const uint8_t, 6> details);

}  // namespace sp
