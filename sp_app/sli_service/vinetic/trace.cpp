/*
 * Turns what the driver does into console text. Failures are printed at once, with their slot and
 * channel. A transfer passes the console's switches in trace_transfer, is built up in one static
 * buffer and goes out as a single line. Digits are gathered for each port instead, from
 * restart_digit_trace through trace_digit, until print_digit_trace lists them.
 */
#include "sp_app/sli_service/vinetic/trace.h"

#include <optional>

#include "platform/rtos.h"
#include "sp_app/sli_service/vinetic/bring_up.h"
#include "sp_app/sli_service/vinetic/host.h"

namespace sp::vxt {
namespace {

// Printed in one piece, so that no other thread's text comes between its parts.
template <size_t Size>
class TraceLine {
 public:
  // The object itself counts as argument 1, so the format is 2 and its values begin at 3. Each
  // call writes on from where the last one ended.
  [[gnu::format(printf, 2, 3)]] void append(const char* format, ...) {
    va_list values;
    va_start(values, format);
    length_ += rtl_vformat(std::span(text_).subspan(length_), format, values);
    va_end(values);
  }

  void cut_at(size_t length) { length_ = length; }

  void print() {
    rtl_printf("%s", text_.data());
    length_ = 0;
  }

 private:
  std::array<char, Size> text_{};
  size_t length_ = 0;
};

// The length of the prefix in trace_transfer when each number has two digits: 9 characters, line
// break included, and 28 for the header.
constexpr size_t bytes_column = 37;
constexpr size_t digits_kept = 32;

constinit TraceLine<1024> vxt_spitrace_buf;
constinit TraceLine<256> vxt_dtmftrace_buf;
constinit PerPort<std::array<uint8_t, digits_kept>> vxt_dtmf_recv_buf;
constinit PerPort<uint8_t> vxt_dtmf_recv_buf_index;

// Anything longer than a register's value is taken to begin with a header.
std::optional<linechip_cmd_hdr> header_of(os::ConstBytes data) {
  if (data.size() <= register_size) return std::nullopt;
  Payload<1> first;
  first.load(data);
  return linechip_cmd_hdr::unpack(first.words[0]);
}

bool is_selected(CommandCode code) {
  return code.cmd < traced_commands && vxt_cmd_trace_contents[code.cmd][code.mod][code.ecmd];
}

}  // namespace

void print_channel(const char* format, HwPort port) {
  rtl_printf(format, port.slot().value, port.position());
}

Result report_failure(Result result, const char* format, HwPort port) {
  if (failed(result)) print_channel(format, port);
  return result;
}

void trace_transfer(Slot slot, os::ConstBytes sent, os::ConstBytes received) {
  if (!vxt_spi_trace_enable && !vxt_cmd_trace_enable) return;
  const bool reading = !received.empty();
  // A write carries its header behind the command word, whereas in a read the received bytes begin
  // with it.
  const auto header = header_of(reading ? received : sent.subspan(command_word_size));
  if (!vxt_spi_trace_enable) {
    const bool bare_header = reading && received.size() <= linechip_cmd_hdr::size;
    if (!header || bare_header || is_loading_firmware(slot) || !is_selected(header->code)) return;
  }

  auto& line = vxt_spitrace_buf;
  line.append("\r\nS:%02d %c ", slot.value, reading ? 'R' : 'W');
  if (header) {
    const CommandCode code = header->code;
    line.append("CH:%02d CMD:%02d MOD:%02d ECMD:%02d ", header->chan, code.cmd, code.mod, code.ecmd);
  } else {
    line.append("CH:-- CMD:-- MOD:-- ECMD:-- ");
  }
  // A number of three digits would make the prefix 38 long. The cut drops its last space, so that
  // the bytes still start in their column.
  line.cut_at(bytes_column);
  for (const os::ConstBytes part : {sent, received}) {
    for (const uint8_t byte : part) line.append("%02X", byte);
  }
  line.print();
}

void restart_digit_trace(HwPort port) {
  // The old digits stay in the buffer, but printing stops at the index.
  if (vxt_dtmf_trace_enable) vxt_dtmf_recv_buf_index[port] = 0;
}

void trace_digit(HwPort port, uint8_t digit) {
  if (!vxt_dtmf_trace_enable) return;
  uint8_t& index = vxt_dtmf_recv_buf_index[port];
  vxt_dtmf_recv_buf[port][index] = digit;
  // After 31 comes 0, which keeps the next write inside the buffer.
  index = (index + 1) % digits_kept;
}

void print_digit_trace(HwPort port) {
  if (!vxt_dtmf_trace_enable) return;
  const auto digits = std::span(vxt_dtmf_recv_buf[port]).first(vxt_dtmf_recv_buf_index[port]);
  // The index stays below 32, so the longest line takes 26 + 31 * 3 = 119 characters of the 256.
  auto& line = vxt_dtmftrace_buf;
  line.append("\r\nSLOT:0x%02X Ch:0x%02X DTMF :", port.slot().value, port.position());
  if (digits.empty()) line.append(" NONE");
  for (const uint8_t digit : digits) line.append(" %02X", digit);
  line.print();
}

}  // namespace sp::vxt
