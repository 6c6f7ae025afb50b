#include "sp_app/resources/dsp/replies/detection.h"

#include <optional>

#include "os/bytes.h"
#include "platform/rtos.h"
#include "sp_app/core/card_types.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/dsp/trace.h"
#include "sp_app/resources/switching/receivers.h"

namespace sp {
namespace {

enum class ToneEvent : uint8_t { other = 0x32, busy = 0x34, unobtainable = 0x35 };

constexpr uint8_t digit_count = 12;
constexpr uint16_t end_of_digit = 0xFF;

std::optional<Receiver> receiver_on(DspChannel channel, const char* handler) {
  if (receiver_dsp_channels.contains(channel)) {
    return Receiver(Receiver::in_hardware + channel.value - first_receiver_channel.value);
  }
  rtl_printf(" [API_LIB](%02d) %s(): channel  error!(18~27)\n", channel.value, handler);
  return std::nullopt;
}

uint8_t code_of(ToneEvent event) {
  switch (event) {
    case ToneEvent::other: return tone_code::other;
    case ToneEvent::busy: return tone_code::busy;
    case ToneEvent::unobtainable:
      if (is_one_of(COUNTRY_CODE_1, Country::italy, Country::south_africa)) return tone_code::unobtainable;
  }
  return tone_code::none;
}

}  // namespace

void mDSP_EventDetProc(DspChannel channel, uint16_t event) {
  const auto receiver = receiver_on(channel, "mDSP_EventDetProc");
  if (!receiver) return;
  trace_dsp(" [API_LIB](%02d) mDSP_EventDetProc(): tone = %04x\n", channel.value, event);
  receive_tone(*receiver, code_of(ToneEvent{os::low_byte(event)}));
}

void mDSP_ToneDetProc(DspChannel channel, uint16_t tone) {
  const auto receiver = receiver_on(channel, "mDSP_ToneDetProc");
  if (!receiver) return;
  if (MFR_MSP_TRACE && tone != end_of_digit) rtl_printf("\nC%02d %02X", channel.value, tone);
  if (os::low_byte(tone) < digit_count) receive_digit(*receiver, os::low_byte(tone));
}

}  // namespace sp
