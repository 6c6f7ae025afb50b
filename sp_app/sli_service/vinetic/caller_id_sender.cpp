#include "sp_app/sli_service/vinetic/caller_id_sender.h"

#include "sp_app/sli_service/station_record.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/signalling.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp::vxt {
namespace {

// Of 50 ms, from the end of the first ring.
enum Tick : uint8_t { claim_line = 1, load_message = 3, start_sending = 8, time_out = 64 };

// Of 100 ms.
enum TestPhase : uint8_t { activate_line = 1, send_message = 5, end_test = 10 };

constexpr HwPort test_port = port_at(Slot{1}, 14);
constexpr CallerData test_caller{
    .date_time = {CidParameterType::date_time, 8, {"01011200"}},
    .number = {CidParameterType::number, 10, {"0123456789"}},
    .name = {CidParameterType::name, 14, {"ABCDEFGHIJKLMN"}},
};

uint32_t vxt_cid_tx_phase = 0;

void load_sequencer(HwPort port, const mdmf_cid_msg& message) {
  static_assert(mdmf_cid_msg::longest <= CidSequencerBuffer::length);
  CidSequencerBuffer& buffer = channel(port).signalling.sequencer_buffer;
  buffer.load(message.bytes());
  report_failure(send(port, buffer, message.length), "\r\nSLOT:0x%02X Ch:0x%02X CIDSM BUF Set Error.", port);
}

void switch_sequencer(HwPort port, bool on) {
  CidSequencerControl& control = channel(port).signalling.sequencer_control;
  control.set(CidSequencerControl::enabled, on);
  control.set(CidSequencerControl::abort, false);
  report_failure(send(port, control), "\r\nSLOT:0x%02X Ch:0x%02X CIDSM CTRL Error.", port);
}

// The chip usually reports the end, and so drops the message, long before the time-out.
void step_sender(HwPort port) {
  ChannelRecord& record = channel(port);
  if (!record.cid_pending || !porttb[port].cid_started || is_off_hook(porttb[port])) return;
  switch (++record.cid_tick) {
    case claim_line: record.cid_sending = true; break;
    case load_message: load_sequencer(port, record.cid_message); break;
    case start_sending: switch_sequencer(port, true); break;
    case time_out:
      if (record.cid_sending) switch_sequencer(port, false);
      record.cid_tick = 0;
      record.drop_caller_id();
      break;
    default: break;
  }
}

void send_test_message() {
  switch_sequencer(test_port, false);
  send_sender_control(test_port);
  report_failure(send(test_port, channel(test_port).signalling.sender_coefficients),
                 "\r\nSLOT:0x%02X Ch:0x%02X CIDS Coeff Set Error.", test_port);
  load_sequencer(test_port, compose_caller_id(test_caller));
  send_sequencer_config(test_port);
  switch_sequencer(test_port, true);
}

}  // namespace

bool has_begun_caller_id(HwPort port) { return channel(port).cid_tick >= start_sending; }

void step_caller_id_test() {
  if (!vxt_cid_tx_enable) return;
  switch (++vxt_cid_tx_phase) {
    case activate_line: VXT_LL_ALM_Line_Mode_Set(test_port, LineMode::active); break;
    case send_message: send_test_message(); break;
    case end_test: vxt_cid_tx_enable = false; break;
    default: break;
  }
}

}  // namespace sp::vxt

// A command to a card that is not up could land in the middle of its firmware.
void sp::vinetic_cid_pump() {
  for (const Slot slot : all_slots) {
    if (!vxt::is_up(slot)) continue;
    for (const HwPort port : vxt::channels_of(slot)) vxt::step_sender(port);
  }
}
