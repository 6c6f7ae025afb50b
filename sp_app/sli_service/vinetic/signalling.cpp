/*
 * Keeps the settings of each channel's PCM path, DTMF receiver and caller-ID sender in the slot
 * record and sends them to the chip from there. The two InitCh functions fill the record without a
 * word to the chip, so they must run before anything here that sends. Later changes are made in
 * the record first and then sent as whole messages, so the settings that stay the same go along
 * unchanged.
 */
#include "sp_app/sli_service/vinetic/signalling.h"

#include "sp_app/core/settings.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp::vxt {
namespace {

constexpr PcmInterface pcm_interface{0x89010000};
enum PcmLaw : uint8_t { a_law = 2, mu_law = 3 };

// One set of start values, built at compile time and copied into each channel. The caller-ID type
// is not in it, because it is known only at run time.
constexpr SignallingCache signalling_settings = [] {
  SignallingCache cache{.dtmf_control = {0x18000000},
                        .dtmf_coefficients = {0xE21C2000},
                        .sender_control = {0x30000000},
                        .sequencer_config = {0x06020000, 0x03020000, 0x0C000000}};
  cache.sender_coefficients.set(CidSenderCoefficients::level, 0x25A5);
  cache.sender_coefficients.set(CidSenderCoefficients::seizure_bits, 300);
  cache.sender_coefficients.set(CidSenderCoefficients::mark_bits, 180);
  cache.sender_coefficients.set(CidSenderCoefficients::request_size, 20);
  return cache;
}();

}  // namespace

void VXT_SIG_InitCh(Slot slot) {
  for (const HwPort port : channels_of(slot)) {
    SignallingCache& cache = channel(port).signalling;
    cache = signalling_settings;
    cache.sender_control.set(CidSenderControl::type, vxt_cidtx_type);
  }
}

void VXT_PCM_InitCh(Slot slot) {
  for (const HwPort port : channels_of(slot)) {
    PcmChannel& pcm = channel(port).pcm;
    // This also clears the time slots, which VXT_PCM_Cfg fills in before it sends, so a channel
    // prepared again needs that call again.
    pcm = {};
    pcm.set(PcmChannel::enabled, true);
    pcm.set(PcmChannel::law, SYSTEM_CODEC == CodecLaw::a_law ? a_law : mu_law);
  }
}

Result VXT_PCM_Cfg(Slot slot) {
  Result result = send(whole_chip(slot), pcm_interface);
  if (failed(result)) rtl_printf("\r\nSLOT 0x%02X PCM Cfg Error.", slot.value);

  for (const HwPort port : channels_of(slot)) {
    PcmChannel& pcm = channel(port).pcm;
    // Both time slots follow the position on the card: the channel at position 5 gets slot 5
    // twice. They are set before the test for a fitted port, so the record is complete for ports
    // that get no message as well.
    pcm.set(PcmChannel::first_time_slot, port.position());
    pcm.set(PcmChannel::second_time_slot, port.position());
    if (!is_fitted(port)) continue;
    result = report_failure(send(port, pcm), "\r\nSLOT 0x%02X ch 0x%02X PCM CHAN Set Error.", port);
  }
  return result;
}

Result VXT_SIG_DTMFR_CTRL(HwPort port, bool on) {
  SignallingCache& cache = channel(port).signalling;
  // The coefficients go first, so the receiver is not switched on without them. If they fail, the
  // enable bit in the record stays as it was.
  if (failed(send(port, cache.dtmf_coefficients))) {
    print_channel("\r\n SLOT0x%02X Ch0x%02X DTMFR COEFF SET ERR.", port);
    return Result::dtmf_coefficients_failed;
  }
  cache.dtmf_control.set(DtmfControl::enabled, on);
  if (failed(send(port, cache.dtmf_control))) {
    print_channel("\r\n SLOT0x%02X Ch0x%02X DTMF CNTL ERR.", port);
    return Result::dtmf_control_failed;
  }
  return Result::ok;
}

Result send_sender_control(HwPort port) {
  return report_failure(send(port, channel(port).signalling.sender_control),
                        "\r\nSLOT:0x%02X Ch:0x%02X CIDS CTRL Set Error.", port);
}

Result send_sequencer_config(HwPort port) {
  return report_failure(send(port, channel(port).signalling.sequencer_config),
                        "\r\nSLOT:0x%02X Ch:0x%02X CIDSM Configure Error.", port);
}

Result VXT_SIG_Init(Slot slot) {
  return for_each_fitted(slot, [](HwPort port) {
    // The steps of a channel run in order, and the first that fails ends them: without its control
    // word a channel gets neither coefficients nor sequencer settings.
    if (const Result result = send_sender_control(port); failed(result)) return result;
    const Result result = report_failure(send(port, channel(port).signalling.sender_coefficients),
                                         "\r\nSLOT:0x%02X Ch:0x%02X CIDS Coef Set Error.", port);
    return failed(result) ? result : send_sequencer_config(port);
  });
}

void follow_caller_id_type(HwPort port) {
  CidSenderControl& control = channel(port).signalling.sender_control;
  // The type is compared with the record and not with the chip, so an unchanged type costs no
  // exchange and this can be called often.
  if (control.get(CidSenderControl::type) == vxt_cidtx_type) return;
  control.set(CidSenderControl::type, vxt_cidtx_type);
  send_sender_control(port);
}

}  // namespace sp::vxt
