#include "sp_app/resources/dsp/commands/command.h"

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/link/acom_client.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr unsigned device_slot = DspChannel::count;

// Off the stack, of which a real-time thread has little.
std::array<dsp_msg, device_slot + 1> astBuf;

dsp_msg& ast_init(unsigned slot) {
  astBuf[slot].bytes.fill(0);
  return astBuf[slot];
}

}  // namespace

Command::Command(RtMutex& mutex, unsigned slot, DspClass message_class, DspType type, FunctionCode code)
    : lock_(mutex), slot_(slot), message_(ast_init(slot)) {
  message_.bytes[dsp_msg::class_at] = os::raw(message_class);
  message_.bytes[dsp_msg::type_at] = os::raw(type);
  os::put_le16(message_.bytes, dsp_msg::code_at, os::raw(code));
  os::put_le32(message_.bytes, dsp_msg::wants_ack_at, type != DspType::flow_response);
}

Command::Command(FunctionCode code, DspType type, uint8_t index)
    : Command(supervisor_record().mutex, device_slot, DspClass::device, type, code) {
  address(supervisor_id, index);
}

Command::Command(DspChannel channel, FunctionCode code, uint8_t index, DspType type)
    : Command(pchinfo(channel).mutex, channel.value, DspClass::channel, type, code) {
  call_info[channel].command_index = index;
  address(call_info[channel].dsp_id, index);
}

void Command::address(DspId id, uint8_t index) {
  os::put_le16(message_.bytes, dsp_msg::id_at, id);
  message_.bytes[dsp_msg::index_at] = index;
}

Command& Command::bytes(os::ConstBytes values) {
  os::put_bytes(message_.bytes, end_, values);
  end_ += values.size();
  return *this;
}

void Command::word(uint16_t value) { byte(os::low_byte(value)).byte(os::high_byte(value)); }

Command& Command::zero_words(size_t count) {
  end_ += 2 * count;
  return *this;
}

Command& Command::show_para() {
  if (!apitrace) return *this;
  trace_dsp(" Function Code: 0x%04X\n Channel ID   : %u\n\n", os::raw(message_.code()), slot_);
  for (unsigned i = 0; i < parameter_size() / 2; ++i)
    trace_dsp(" param[%u] = 0x%04x\n", i + 1, message_.word(i));
  trace_dsp("\n");
  return *this;
}

bool Command::send() {
  if (parameter_size() % 2 != 0) byte(0);
  if (end_ > dsp_msg::size) return false;
  message_.bytes[dsp_msg::length_at] = dsp_msg::bare_length + parameter_size();
  return SendData(message_);
}

bool Command::send(const char* failure_format, ...) {
  if (send()) return true;
  va_list values;
  va_start(values, failure_format);
  vtrace_dsp(failure_format, values);
  va_end(values);
  return false;
}

bool SendData(const dsp_msg& message) {
  if (message.id() == no_dsp_id) {
    rtl_printf("\n [DSP_MAIN] SendData(): Channel nummber is error(ch_no=0x%x, Function Code=0x%x) \n",
               message.id(), os::raw(message.code()));
    KeepGoing = false;
    return false;
  }

  KeepGoing = true;
  const int result = write_server(message);
  acom_chan_rec* record = get_chn_by_chid(message.id());
  if (record && message.wants_ack()) sema_take(*record);
  if (result >= 0) return true;

  rtl_printf(" [DSP_MAIN] SendData(): Writing command is error(ret=0x%x) \n", result);
  KeepGoing = false;
  return false;
}

}  // namespace sp
