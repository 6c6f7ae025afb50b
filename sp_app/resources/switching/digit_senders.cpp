// The digit senders, one for each channel. The main loop queues digits and sends the end report; the 50 ms
// thread plays them, and meanwhile mutes the monitor, which listens to the sending port.
#include "os/ring.h"
#include "sp_app/core/card_types.h"
#include "sp_app/core/line_reports.h"
#include "sp_app/core/settings.h"
#include "sp_app/resources/switching/receivers.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/resources/switching/tone_generator.h"

namespace sp {
namespace {

constexpr uint8_t kor_gain = 1;
constexpr uint8_t nor_gain = 6;

// In ticks of dtmf_send.
constexpr uint8_t continuous = 99;
constexpr uint8_t german_pause = 2;
constexpr uint8_t guard_time = 6;  // from the end of the last tone, until the channel is given back

// The data bytes of 03/0.
constexpr size_t digit_at = 0;
constexpr size_t on_time_at = 1;
constexpr size_t monitor_at = 2;
constexpr size_t sequence_at = 4;
constexpr size_t pause_at = 5;
constexpr size_t count_at = 6;
constexpr size_t list_at = 7;
constexpr size_t shortest_request = 4;

enum class SenderState : uint8_t { idle, tone_on, pause, end_guard, finished };

// The flags are bytes of their own, so that neither thread overwrites what the other has just changed.
struct SenderStatus {
  bool active = false;
  bool report_pending = false;
  bool restore_pending = false;
  bool silent_end = false;
};

struct mfs_sender_rec : SenderStatus {
  os::Ring<uint8_t, 16> digits;
  SenderState state = SenderState::idle;
  uint8_t on_time = 0;
  uint8_t pause = 0;
  uint8_t ticks = 0;
  uint8_t guard = 0;
  std::optional<Channel> monitor;
  LocalPort port;
  uint8_t sequence = 0;

  void switch_off() { static_cast<SenderStatus&>(*this) = {}; }
};

constinit Table<Channel, mfs_sender_rec> mfstb;

void stop(mfs_sender_rec& sender) {
  sender.switch_off();
  sender.digits.clear();
  sender.state = SenderState::idle;
  sender.monitor.reset();
}

// Each digit replaces the timing and the monitor of those that wait.
void SAVE_DIGIT(mfs_sender_rec& sender, uint8_t digit, const mid_msg_rec& msg) {
  if (sender.digits.full()) return;
  sender.on_time = msg.data(on_time_at);
  sender.monitor = channel_of(SystemPort(msg.data_le16(monitor_at)));
  sender.sequence = msg.data(sequence_at);
  sender.pause = msg.data(pause_at);
  sender.port = LocalPort(msg.port().value);
  sender.guard = 0;
  sender.digits.push(digit % digit_code_count);
  sender.active = true;
}

// A monitor that has been connected elsewhere is left alone.
std::optional<Channel> listening_monitor(Channel channel) {
  const auto monitor = mfstb[channel].monitor;
  if (!monitor || tswmap[*monitor].source != channel.value) return std::nullopt;
  return monitor;
}

void start_digit(Channel channel, mfs_sender_rec& sender) {
  if (const auto monitor = listening_monitor(channel)) write_control(*monitor, tsw_control::idle);
  const uint8_t gain = is_one_of(COUNTRY_CODE_1, Country::korea, Country::usa) ? kor_gain : nor_gain;
  write_connection(channel, digit_output(sender.digits.peek()), tsw_control::tone | gain);
  sender.ticks = 0;
  sender.state = SenderState::tone_on;
}

void step_idle(Channel channel, mfs_sender_rec& sender) {
  if (sender.digits.empty()) return;
  if (sender.on_time == continuous) write_control(channel, tsw_control::idle);
  start_digit(channel, sender);
}

void step_tone_on(Channel channel, mfs_sender_rec& sender) {
  if (++sender.ticks < sender.on_time || sender.on_time == continuous) return;
  write_control(channel, tsw_control::idle);
  sender.digits.pop();
  sender.report_pending = true;
  sender.ticks = 0;
  sender.guard = 0;
  sender.state = SenderState::pause;
}

void step_pause(Channel channel, mfs_sender_rec& sender) {
  ++sender.guard;
  if (++sender.ticks < (COUNTRY_CODE_1 == Country::germany ? german_pause : sender.pause)) return;
  if (!sender.digits.empty()) return start_digit(channel, sender);
  if (const auto monitor = listening_monitor(channel)) write_control(*monitor, tswmap[*monitor].control());
  sender.state = SenderState::end_guard;
}

void step_end_guard(Channel /*channel*/, mfs_sender_rec& sender) {
  if (!sender.digits.empty()) {
    sender.state = SenderState::idle;
  } else if (++sender.guard > guard_time) {
    sender.restore_pending = true;
    sender.state = SenderState::finished;
  }
}

void step_finished(Channel /*channel*/, mfs_sender_rec& sender) {
  if (sender.digits.empty()) return;
  sender.restore_pending = false;
  sender.state = SenderState::idle;
}

// By SenderState.
constexpr std::array steps{step_idle, step_tone_on, step_pause, step_end_guard, step_finished};

void report_end(mfs_sender_rec& sender) {
  if (sender.silent_end) return sender.switch_off();
  if (!sender.digits.empty()) return;
  sender.report_pending = false;
  dgtend_msg(sender.port, sender.sequence);
}

void give_back(Channel channel, mfs_sender_rec& sender) {
  const tsw_map_entry& lasting = tswmap[channel];
  sender.restore_pending = false;
  write_connection(channel, lasting.source,
                   lasting.conference | lasting.mode | (lasting.pad & tsw_control::short_pad_bits));
}

void mfs_srv() {
  for (const Channel channel : all_channels) {
    mfs_sender_rec& sender = mfstb[channel];
    if (!sender.active) continue;
    if (sender.report_pending) {
      report_end(sender);
    } else if (sender.restore_pending) {
      give_back(channel, sender);
    }
  }
}

}  // namespace

void mfstb_gen() {
  for (mfs_sender_rec& sender : mfstb) stop(sender);
}

void ini_mfstb() { mfstb_gen(); }

void dtmf_send() {
  for (const Channel channel : all_channels) {
    mfs_sender_rec& sender = mfstb[channel];
    if (sender.active) steps[os::raw(sender.state)](channel, sender);
  }
}

void mfrs_srv() {
  mfr_srv();
  mfs_srv();
}

// 03/0: the port sends a digit, or a list of them.
void mid_3_subid_0(const mid_msg_rec& msg) {
  constexpr uint8_t list_follows = 0xFF;
  const auto channel = channel_of(msg.port());
  if (msg.data_length() < shortest_request || !channel) return;
  mfs_sender_rec& sender = mfstb[*channel];
  if (msg.data(digit_at) != list_follows) return SAVE_DIGIT(sender, msg.data(digit_at), msg);

  const uint8_t count = msg.data(count_at);
  if (count > sender.digits.capacity) return;
  for (const uint8_t digit : msg.data_from(list_at, count)) SAVE_DIGIT(sender, digit, msg);
}

// 03/2: the sender stops. A digit that sounds goes on until the MP connects the port elsewhere.
void mid_3_subid_2(const mid_msg_rec& msg) {
  if (const auto channel = channel_of(msg.port())) stop(mfstb[*channel]);
}

// 05/5: one short digit into a receiver, with no report. The channel stays idle afterwards.
void mid_5_subid_5(const mid_msg_rec& msg) {
  constexpr uint16_t receiver_bits = 0x2F;
  constexpr uint8_t short_digit = 2;
  const Receiver n(msg.port().value & receiver_bits);
  if (!all_receivers.contains(n)) return;
  mfs_sender_rec& sender = mfstb[MFR_PNO2CH[n]];
  sender.switch_off();
  sender.digits.clear();
  sender.digits.push(msg.data(0) % digit_code_count);
  sender.on_time = short_digit;
  sender.pause = 0;
  sender.guard = 0;
  sender.silent_end = true;
  sender.active = true;
}

}  // namespace sp
