// What the chip says of itself: that it is ready, how its caller ID goes, and its errors.
#include "sp_app/sli_service/vinetic/bring_up.h"
#include "sp_app/sli_service/vinetic/events.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

// VXT_EvtSysServe compares an event's code with these. A code that is not listed matches no case
// there, so it does nothing and still gives ok.
enum class SystemEvent : uint8_t {
  command_error = 2,
  ready = 8,
  sequencer = 10,
  chip_error = 11,
  sequencer_command_error = 12,
};

// The switch in serve_sequencer has no default, so a value without a name here, such as 3, passes
// without effect.
enum class Sequencer : uint8_t {
  finished = 0,
  answered = 1,
  on = 2,
  sequence_end = 5,
  information_end = 6,
  no_acknowledge = 7,
  no_second_acknowledge = 8,
};

constexpr Field sequencer_state{1, 7, 0};

namespace error {
constexpr uint32_t slic_link = 0x200;
// slic_link lies outside this mask, so its bit is never sent back in an acknowledgement: 0x204 is
// acknowledged as 0x004.
constexpr uint32_t acknowledged = 0x1FF;
constexpr uint32_t crash_b = 0x002;
constexpr uint32_t crash_a = 0x001;
}  // namespace error

// 0x307 is made of 0x200, 0x100, 0x004, 0x002 and 0x001. The other bits that have a text are not
// asked for here, while 0x100 has none and is acknowledged without being printed.
constexpr ErrorEventEnable wanted_errors{0x00000307};

struct ErrorText {
  uint32_t bit;
  const char* format;
};

constexpr ErrorText error_texts[] = {
    {error::slic_link, "\r\n[VXT] SSI Comunication Error. SLOT 0x%02X Smart SLIC 0x%02X"},
    {0x080, "\r\n[VXT] PCM_FRAME_FAIL_B. SLOT:0x%02X Ch:0x%02X"},
    {0x040, "\r\n[VXT] PCM_FRAME_FAIL_A. SLOT:0x%02X Ch:0x%02X"},
    {0x020, "\r\n[VXT] TX_LATE. SLOT:0x%02X Ch:0x%02X"},
    {0x010, "\r\n[VXT] RX_LATE. SLOT:0x%02X Ch:0x%02X"},
    {0x008, "\r\n[VXT] RX_IR_OVL. SLOT:0x%02X Ch:0x%02X"},
    {0x004, "\r\n[VXT] MIPS_OVL. SLOT:0x%02X Ch:0x%02X"},
    {error::crash_b, "\r\n[VXT] TX_CRASH_B. SLOT:0x%02X HW:0x%02X"},
    {error::crash_a, "\r\n[VXT] TX_CRASH_A. SLOT:0x%02X HW:0x%02X"},
};

void serve_sequencer(HwPort port, Sequencer state) {
  using enum Sequencer;
  switch (state) {
    // This also clears cid_sending, which is one of the reasons for which holds_line() in the
    // station driver keeps the ringing back.
    case finished: return channel(port).drop_caller_id();
    case answered:
      channel(port).drop_caller_id();
      // The event's channel may lie beyond the card's stations. Its caller ID is dropped all the
      // same, but no off-hook is served.
      if (channels_of(port.slot()).contains(port)) serve_off_hook(port);
      return;
    case on: return print_channel("\r\nSLOT:0x%02X Ch:0x%02X EVT_SYS_CIDSM_EVT_CID_ON", port);
    case sequence_end:
      return print_channel("\r\nSLOT:0x%02X Ch:0x%02X EVT_SYS_CIDSM_EVT_CID_TX_SEQ_END", port);
    case information_end:
      return print_channel("\r\nSLOT:0x%02X Ch:0x%02X EVT_SYS_CIDSM_EVT_CID_TX_INFO_END", port);
    case no_acknowledge:
      return print_channel("\r\nSLOT:0x%02X Ch:0x%02X EVT_SYS_CIDSM_EVT_CID_NOACK_ERR", port);
    case no_second_acknowledge:
      return print_channel("\r\nSLOT:0x%02X Ch:0x%02X EVT_SYS_CIDSM_EVT_CID_NOACK2_ERR", port);
  }
}

// The channel of the acknowledgement names the PCM highway: 0 for A, 1 for B.
Result serve_errors(HwPort port, uint32_t errors) {
  for (const ErrorText& text : error_texts) {
    if (errors & text.bit) print_channel(text.format, port);
  }
  if (errors & error::slic_link) request_restart(port.slot());
  // Highway B is named only when crash_b comes without crash_a: 0x002 gives 1, while 0x001, 0x003
  // and an event with neither, such as 0x004, give 0.
  const unsigned highway = (errors & (error::crash_a | error::crash_b)) == error::crash_b ? 1 : 0;
  return send(port_at(port.slot(), highway), ErrorAcknowledge{errors & error::acknowledged});
}

}  // namespace

// Only chip_error can give a failure, that of sending the acknowledgement. The other events give
// ok whatever they report.
Result VXT_EvtSysServe(const Event& event) {
  const Slot slot = event.port.slot();
  switch (SystemEvent{event.code}) {
    case SystemEvent::ready: vxt_chipinfo[slot].status.set(chip_status::ready); break;
    case SystemEvent::sequencer:
      serve_sequencer(event.port, static_cast<Sequencer>(event.get(sequencer_state)));
      break;
    case SystemEvent::chip_error: return serve_errors(event.port, event.word(1));
    case SystemEvent::command_error:
      rtl_printf("\r\nSLOT0x%02X CMD Error! CMDERR:0x%08X, CMDHDR:0x%08X", slot.value, event.word(1),
                 event.word(2));
      break;
    case SystemEvent::sequencer_command_error:
      rtl_printf("\r\nSLOT:0x%02X CIDSM_CMD_ERR event. CMDERR:0x%08X CMDHDR:0x%08X", slot.value,
                 event.word(1), event.word(2));
      break;
  }
  return Result::ok;
}

// The walk ends at the first channel whose command fails, so the fitted channels after it are not
// sent the setting.
Result VXT_Error_Event_Enable(Slot slot) {
  return for_each_fitted(slot, [](HwPort port) {
    return report_failure(send(port, wanted_errors),
                          "\r\n[VXT] SLOT:0x%02X Ch:0x%02X General Error Event Enable Setting Error.", port);
  });
}

}  // namespace sp::vxt
