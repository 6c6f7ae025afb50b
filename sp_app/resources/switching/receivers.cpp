#include "sp_app/resources/switching/receivers.h"

#include "platform/rtos.h"
#include "sp_app/core/line_reports.h"
#include "sp_app/resources/switching/receiver_processor.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/resources/switching/tone_recognition.h"

namespace sp {
namespace {

// A hardware receiver counts the keypad column by column. The MP knows * as 10 and # as 11, but no A to D.
constexpr std::array<uint8_t, 16> SP2MFCDGT_1{1, 4, 7, 10, 2,       5,       8,       0,
                                              3, 6, 9, 11, no_code, no_code, no_code, no_code};

constexpr uint8_t tone_heard = 17;    // the result of a diagnostic test
constexpr uint8_t receiver_test = 0;  // the diagnostic type that names the receiver instead of a port
constexpr uint8_t no_diagnostic = 0xFF;

struct DigitTrace {
  std::array<uint8_t, 32> digits;
  uint8_t count;
  bool recording;
};

PerReceiver<DigitTrace> sys_res_dtmf_trace_buf;

bool is_traced(Receiver n) {
  return sys_res_dtmf_trace_enable && (sys_res_dtmf_trace_all_mfr || sys_res_dtmf_trace_mfr_no == n.value);
}

void trace_digit(Receiver n, uint8_t digit) {
  DigitTrace& trace = sys_res_dtmf_trace_buf[n];
  if (!is_traced(n) || !trace.recording) return;
  trace.digits[trace.count] = digit;
  trace.count = (trace.count + 1) % trace.digits.size();
}

bool is_served(Receiver n) { return USE_DTMFR_CH[n] && tonetb[n].in_use; }
bool listens_for(Receiver n, ReceiverMode mode) { return is_served(n) && tonetb[n].mode == mode; }

void end_test(tone_rx_rec& receiver, SystemPort port, uint8_t result) {
  DIAGNOrslt_msg(port, result, receiver.diagnostic_type);
  receiver.under_test = false;
  receiver.in_use = false;
}

void report_digit(Receiver n, uint8_t code) {
  tone_rx_rec& receiver = tonetb[n];
  const uint8_t digit = n.is_hardware() ? SP2MFCDGT_1[code] : code;
  if (digit == no_code) return;
  if (receiver.under_test) {
    end_test(receiver, receiver.diagnostic_type == receiver_test ? SystemPort(n.value) : receiver.port,
             digit);
  } else {
    MFCdgt_msg(receiver.port, digit, 0);
    trace_digit(n, digit);
  }
}

void report_tone(Receiver n, uint8_t code) {
  tone_rx_rec& receiver = tonetb[n];
  const auto tone = n.is_hardware() ? take_detector_sample(receiver, code) : take_dsp_event(receiver, code);
  if (tone) tone_msg(receiver.port, *tone);
}

}  // namespace

void tonetb_gen() {
  for (const Receiver n : all_receivers) tonetb[n].number = n;
}

void ini_tonetb() { tonetb_gen(); }

void receive_digit(Receiver n, uint8_t code) {
  if (listens_for(n, ReceiverMode::digits)) tonetb[n].codes.push(code);
}

void receive_tone(Receiver n, uint8_t code) {
  if (!listens_for(n, ReceiverMode::tones)) return;
  tone_rx_rec& receiver = tonetb[n];
  receiver.codes.push(code);
  if (!receiver.under_test || code == tone_code::none) return;
  end_test(receiver, receiver.port, tone_heard);
  receiver.diagnostic_type = no_diagnostic;
}

void dtmfr_read() {
  for (const Receiver n : hardware_receivers) {
    if (!listens_for(n, ReceiverMode::digits)) continue;
    if (const auto code = read_result(n, ReceiverMode::digits)) receive_digit(n, *code);
  }
}

// Silence is sampled too: the cadence rules measure time by counting codes.
void tone_detect() {
  for (const Receiver n : hardware_receivers) {
    if (listens_for(n, ReceiverMode::tones))
      receive_tone(n, read_result(n, ReceiverMode::tones).value_or(tone_code::none));
  }
}

void mfr_srv() {
  for (const Receiver n : all_receivers) {
    while (is_served(n)) {
      const auto code = tonetb[n].codes.pop();
      if (!code) break;
      tonetb[n].mode == ReceiverMode::digits ? report_digit(n, *code) : report_tone(n, *code);
    }
  }
}

void reset_receiver(Receiver n, ReceiverMode mode, SystemPort port) {
  tone_rx_rec& receiver = tonetb[n];
  receiver.in_use = false;
  receiver.under_test = false;
  receiver.on_seen = false;
  receiver.off_seen = false;
  forget_repetition(receiver);
  receiver.codes.clear();
  receiver.mode = mode;
  receiver.port = port;
}

void release_receiver(Receiver n) {
  reset_receiver(n, ReceiverMode::digits, SystemPort{0});
  disconnect_resource(MFR_PNO2CH[n]);
}

void start_digit_trace(Receiver n) {
  if (is_traced(n)) sys_res_dtmf_trace_buf[n] = {.recording = true};
}

void print_digit_trace(Receiver n) {
  DigitTrace& trace = sys_res_dtmf_trace_buf[n];
  if (!is_traced(n) || !trace.recording) return;
  trace.recording = false;

  // One print, so that no other thread's text comes between the digits.
  std::array<char, 2 * sizeof trace.digits + 1> text{};
  for (size_t i = 0; i < trace.count; ++i) {
    text[2 * i] = ' ';
    text[2 * i + 1] = "0123456789ABCDEF"[os::low_nibble(trace.digits[i])];
  }
  rtl_printf("\r\n[MFR] CH:0x%02X%s", n.value, trace.count > 0 ? text.data() : " NOT EXIST");
}

// 05/3: the next digit that a hardware receiver hears goes to the diagnostics.
void mid_5_subid_3(const mid_msg_rec& msg) {
  constexpr SystemPort no_port{0xFFFF};
  const Receiver n(msg.port().value);
  if (!n.is_hardware()) return;
  reset_receiver(n, ReceiverMode::digits, no_port);
  set_hardware_mode(n, ReceiverMode::digits);
  tonetb[n].under_test = true;
  tonetb[n].in_use = true;
}

void mid_5_subid_4(const mid_msg_rec& msg) {
  const Receiver n(msg.port().value);
  if (all_receivers.contains(n)) release_receiver(n);
}

}  // namespace sp
