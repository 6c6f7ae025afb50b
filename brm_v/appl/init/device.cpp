#include "brm_v/appl/init/device.h"

#include <optional>

#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/pools.h"
#include "brm_v/appl/init/server.h"
#include "brm_v/appl/init/timer.h"
#include "brm_v/appl/init/trace.h"
#include "platform/rtos.h"

namespace brm {
namespace {

enum class Request : unsigned {
  user_mode = 0x6903,
  network_mode = 0x6904,
  reset_chips = 0x6905,
  init_flag = 0x6906,
  led_on = 0x6907,
  led_off = 0x6908,
  interrupt_mask = 0x6909,
  probe = 0x690A,
  card_reset = 0x691B,
  system_reset = 0x691C,
  interrupt_flag = 0x691D,
  gpio = 0x691E,
  chip_test = 0x6927,
};

constexpr uint8_t bri_module_answer = 0;
constexpr size_t longest_usual_record = 300;
constexpr Nanoseconds poll_period = milliseconds(50);
constexpr Nanoseconds failure_report_interval = seconds(60);
constexpr uint32_t rewrite_ms = 100;
constexpr uint8_t rewrite_event = 1;
constexpr size_t channels_per_access = 2;
constexpr size_t most_unwritten = access_count * channels_per_access * 2;  // a switching, an init or stop

using Record = std::array<uint8_t, isdn_dev_rec::data + isdn_dev_rec::most_data>;

int fd_dev = -1;
std::array<bool, modules_per_slot> s1_brm{};
std::array<bool, modules_per_slot> s2_brm{};

// The B-channel requests that the driver refused, in their order, until it takes them. Nothing else
// needs this: the data link repeats its frames, and layer 1 its activation. A later request of the same
// kind for the same channel says all that the earlier one did, so it takes its place at the back.
constinit MsgQueue unwritten;
constinit EntityTimer rewrite_timer;

int request(Request what, uint32_t argument) { return rtl_ioctl(fd_dev, os::raw(what), argument); }

bool is_b_channel_request(const stack_msg& msg) {
  return msg.from == Entity::mph &&
         (msg.code == MPH_SWITCH_RQ || msg.code == MPH_INIT_RQ || msg.code == MPH_STOP_RQ);
}

// The access, the kind and the channel, which a switching request has behind its code.
uint32_t channel_of(const stack_msg& msg) {
  constexpr size_t switching_channel = 1;
  const bool switching = msg.code == MPH_SWITCH_RQ;
  return msg.nai << 16 | switching << 8 | FieldReader(msg.data())[switching ? switching_channel : 0];
}

// A switching request that leaves its channel as configuration does: off, or with its test loop open.
bool leaves_channel_idle(const stack_msg& msg) {
  constexpr uint8_t switch_off = 'O', open_loop = 'Z';
  if (msg.code != MPH_SWITCH_RQ) return msg.code == MPH_STOP_RQ;
  const uint8_t switching = FieldReader(msg.data())[0];
  return switching == switch_off || switching == open_loop;
}

bool write_record(const stack_msg& msg) {
  Record record{};
  msg.write(record);
  record[isdn_dev_rec::device_info] = msg.device_info;
  os::put_le16(record, isdn_dev_rec::length, msg.size());
  os::put_bytes(record, isdn_dev_rec::data, msg.data());
  return rtl_write(fd_dev, os::Bytes(record).first(isdn_dev_rec::data + msg.size())) >= 0;
}

void keep_unwritten(Msg msg) {
  const uint32_t channel = channel_of(*msg);
  for (size_t count = unwritten.size(); count > 0; --count) {
    Msg older = unwritten.pop();
    if (channel_of(*older) != channel) unwritten.push(std::move(older));
  }
  if (unwritten.size() >= most_unwritten) {
    rtl_printf("[PH_D_SX] B-channel request of access %d lost\n", msg->nai);
    return;
  }
  unwritten.push(std::move(msg));
  if (!rewrite_timer.running() && rewrite_timer.allocate(Entity::ph_d)) {
    rewrite_timer.start(rewrite_ms, rewrite_event);
  }
}

void rewrite() {
  while (!unwritten.empty() && write_record(*unwritten.peek())) unwritten.pop().reset();
  if (unwritten.empty()) {
    rewrite_timer.stop();
  } else if (!rewrite_timer.running()) {
    rewrite_timer.start(rewrite_ms, rewrite_event);
  }
}

void deliver(os::ConstBytes record) {
  const os::ConstBytes data = os::slice(record, isdn_dev_rec::data);
  if (record.size() < isdn_dev_rec::data || os::get_le16(record, isdn_dev_rec::length) > data.size()) {
    rtl_printf("[ISDN] incomplete device record of %d bytes dropped\n", static_cast<int>(record.size()));
    return;
  }
  os_send_message(make_msg(MsgHeader::read(record), data.first(os::get_le16(record, isdn_dev_rec::length))));
}

}  // namespace

void open_device() {
  fd_dev = rtl_open("/dev/isdnbrm", rtl_open_read_write);
  if (fd_dev < 0) rtl_perror("[ISDN] Error opening device file.\n");
}

void close_device() {
  if (fd_dev >= 0) rtl_close(std::exchange(fd_dev, -1));
}

bool set_physical_port_offset() {
  bool found = false;
  for (uint8_t module = 0; module < module_count; ++module) {
    if (os::low_byte(request(Request::probe, module)) != bri_module_answer) continue;
    const bool in_first_slot = module < modules_per_slot;
    const uint8_t position = module % modules_per_slot;
    (in_first_slot ? s1_brm : s2_brm)[position] = found = true;
    print_tag();
    rtl_printf(in_first_slot ? "s1_brm[%d] ON\n" : "s2_brm[%d] ON\n", position);
    ioctl_turn_off_led(module);
  }
  if (!found) {
    print_tag();
    rtl_printf("BRM D'Bd not exist!! \n");
  }
  return found;
}

bool module_present(uint8_t module) {
  return module < module_count && (module < modules_per_slot ? s1_brm : s2_brm)[module % modules_per_slot];
}

void ph_d_sx(Msg msg) {
  if (msg->from == Entity::timer) {
    if (rewrite_timer.accept(*msg)) rewrite();
    return;
  }
  const int length = isdn_dev_rec::data + msg->size();
  if (length > int{longest_usual_record}) {
    rtl_printf("PH_DA_RQ len %d Packet_length %d Msg_len %d Buffer_len %d\n", length, read_buffer_lgth(),
               msg->inline_size, msg->buffer->size);
    print_trap(0xABCD, "ph_d_sx", 297);
  }
  if (msg->size() > isdn_dev_rec::most_data) {
    rtl_printf("[PH_D_SX] record of %d bytes dropped\n", length);
    return;
  }

  const bool keepable = is_b_channel_request(*msg) && msg->free_after_use;
  if (keepable && !unwritten.empty()) return keep_unwritten(std::move(msg));
  if (write_record(*msg)) return rewrite();
  rtl_perror("[PH_D_SX] write error\n");
  print_trap(0, "ph_d_sx", 304);
  if (keepable) keep_unwritten(std::move(msg));
}

void ph_d_sx_reset_channels(uint8_t nai) {
  for (size_t count = unwritten.size(); count > 0; --count) {
    Msg request = unwritten.pop();
    if (request->nai != nai || leaves_channel_idle(*request)) unwritten.push(std::move(request));
  }
}

void ph_d_sx_release() {
  rewrite_timer.release();
  unwritten.clear();
}

void ph_d_sx_retransmit(Msg msg, Entity to, uint8_t code) {
  msg->sapi = msg->conn_id = 0;
  forward(std::move(msg), Entity::ph_d, to, code);
}

// A driver that refuses reads for a while is asked again at the pace of the polls, so the lines are heard
// from its first good read on. A refusal that lasts is reported once a minute.
void read_device(void* /*unused*/) {
  Nanoseconds wake_up = rtl_clock();
  std::optional<Nanoseconds> reported;  // while reads fail: when that was last said
  Record record;
  while (!rtl_cancelled()) {
    const int count = rtl_read(fd_dev, record);
    if (count >= 0) {
      reported.reset();
    } else if (!reported || rtl_clock() - *reported >= failure_report_interval) {
      rtl_perror("[ISDN] can't read a device.\n");
      reported = rtl_clock();
    }
    if (count > 0) {
      deliver(os::Bytes(record).first(count));
    } else {
      wake_up += poll_period;
      rtl_sleep_until(wake_up);
    }
  }
}

void ioctl_set_isac_mode(uint8_t nai, AccessMode mode) {
  if (mode == AccessMode::user) request(Request::user_mode, nai);
  if (mode == AccessMode::network) request(Request::network_mode, nai);
}

void ioctl_reset_all_isac(uint8_t slot) { request(Request::reset_chips, slot); }
void ioctl_set_sys_init_flag(uint16_t flag) { request(Request::init_flag, flag); }
void ioctl_turn_on_led(uint8_t module) { request(Request::led_on, module); }
void ioctl_turn_off_led(uint8_t module) { request(Request::led_off, module); }
void ioctl_mask_or_unmask_isac_int(uint8_t nai, bool masked) {
  request(Request::interrupt_mask, nai << 8 | masked);
}
void ioctl_card_reset(uint8_t card) { request(Request::card_reset, card); }
void ioctl_sys_reset(bool asserted) { request(Request::system_reset, asserted); }
void ioctl_set_int_flag(uint8_t value) { request(Request::interrupt_flag, value); }
void ioctl_set_gpio(uint8_t output, uint8_t value) { request(Request::gpio, output << 8 | value); }
void ioctl_isac_chip_test() { request(Request::chip_test, 0); }

}  // namespace brm
