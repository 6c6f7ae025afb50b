#include "sp_app/sli_service/duslic/cid_sender.h"

#include "sp_app/core/port_record.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/gains.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"
#include "sp_app/sli_service/station_record.h"

namespace sp::dxt {
namespace {

// In the generator's control word, besides unit_enabled.
constexpr uint16_t completed = 0x2000;
constexpr uint16_t other_standard = 0x0800;
constexpr uint16_t output_field = 0x00C0;
constexpr uint16_t output_while_on = 0x0040;

constexpr uint16_t coefficient_field = 0x7FFF;
constexpr size_t longest_piece = 14;

// In 50 ms ticks from the end of the first ring.
constexpr uint8_t set_up_tick = 1;
constexpr uint8_t start_tick = 8;
constexpr uint8_t closing_tick = 26;

// The command is written even when nothing has changed.
Status irq_DXT_CID_CidGenCtrl(Line line, bool on) {
  uint16_t& control = cache_of(line).dxt_cidgen_cmd;
  if (on != ((control & unit_enabled) != 0)) {
    assign_bits(control, unit_enabled | output_field, on ? unit_enabled | output_while_on : 0);
    if (on) assign_flag(control, other_standard, activity_of(line).cid_standard != 0);
  }
  return irq_DXT_CmdWrite(line, command::cid_control, {&control, 1});
}

Status stop_generator(Line line) {
  const ChipOwner owner(line.chip());
  return irq_DXT_CID_CidGenCtrl(line, false);
}

void mark_completed(Line line, bool whole) { assign_flag(cache_of(line).dxt_cidgen_cmd, completed, whole); }

Status finish(Line line) {
  activity_of(line).cid_tx_state = CidState::set_up;
  return irq_DXT_CID_CidGenCtrl(line, false);
}

Status start(Line line) {
  LineActivity& sender = activity_of(line);
  sender.cid_sent = 0;

  const os::Lock lock(channel_lock(line));
  const ChipOwner owner(line.chip());
  mark_completed(line, false);
  const Status status = irq_DXT_CID_CidGenCtrl(line, true);
  if (failed(status)) {
    sender.cid_msg.length = 0;
  } else {
    sender.cid_tx_state = CidState::transmit;
  }
  return status;
}

// The MP may have replaced the message by one shorter than what has gone; the piece is then empty. A piece
// that finds no room is offered again at the next request.
Status send_piece(Line line) {
  LineActivity& sender = activity_of(line);
  const os::ConstBytes piece = os::slice(sender.cid_msg.bytes(), sender.cid_sent, longest_piece);
  const Words payload = cache_of(line).dxt_ciddata_cmd;
  payload[0] = piece.size() % 2;
  const Words data = DXT_cpb2w(payload.subspan(1), piece);

  const Status status = irq_DXT_CmdWrite(line, command::cid_data, payload.first(1 + data.size()));
  if (failed(status)) return status;
  sender.cid_sent += piece.size();
  if (sender.cid_sent >= sender.cid_msg.length) sender.cid_tx_state = CidState::transmit_end;
  return Status::ok;
}

Status DXT_CID_SH_Setup(Line line, CidEvent event) {
  if (INTL_processing || event == CidEvent::off_hook) return Status::ok;
  return event == CidEvent::start ? start(line) : Status::wrong_state;
}

Status DXT_CID_SH_Transmit(Line line, CidEvent event) {
  if (event == CidEvent::start) return Status::wrong_state;
  if (event == CidEvent::data_wanted && !porttb[line.port()].offhook) return send_piece(line);
  mark_completed(line, false);
  return finish(line);
}

Status DXT_CID_SH_TransmitEnd(Line line, CidEvent event) {
  switch (event) {
    case CidEvent::buffer_empty: mark_completed(line, true); return finish(line);
    case CidEvent::off_hook: return finish(line);
    case CidEvent::data_wanted: return Status::ok;
    default: return Status::wrong_state;
  }
}

// By CidState.
using StateHandler = Status (*)(Line, CidEvent);
constexpr StateHandler gDxtCidStates[] = {DXT_CID_SH_Setup, DXT_CID_SH_Transmit, DXT_CID_SH_TransmitEnd};

bool succeeded(Status status, Line line, const char* failure) {
  if (!failed(status)) return true;
  line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d CID SEND - %s. err:0x%02X", failure, os::raw(status));
  return false;
}

// An answer freezes the count until the next ringing with caller ID.
bool pump(Line line) {
  LineActivity& sender = activity_of(line);
  const port_rec& station = porttb[line.port()];
  if (!sender.cid_ready || !station.cid_started || station.offhook) return true;

  ++sender.cid_tick;
  if (sender.cid_tick == set_up_tick) {
    const Status status =
        DXT_CID_SetCidCoeff(line, 0, dxt_cidtx_txgain, dxt_cidtx_seizure_bits, dxt_cidtx_mark_bits);
    if (!succeeded(status, line, "CID COEF Setting Error")) return false;
    if (TRACE_DXT_CIDTX)
      line.print_briefly("\r\n[DXT] SLOT:%d CHIP:%d CH:%d CID TX - CID Coff Setting Complete.");
  } else if (sender.cid_tick == start_tick) {
    sender.cid_tx_active = true;
    sender.cid_standard = dxt_cidtx_standard;
    if (!succeeded(DXT_CID_SH(line, CidEvent::start), line, "Trigger Fail")) return false;
    if (TRACE_DXT_CIDTX) line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d CID TX - Send Trigger Success.");
  } else if (sender.cid_tick == closing_tick) {
    withdraw_caller_id(line);
    if (TRACE_DXT_CIDTX) line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d CID TX - TX Timeout. Tx halted.");
  }
  return true;
}

// Until the generator has sent the last piece, which the pieces handed to it do not yet prove.
bool is_unsent(const LineActivity& sender) {
  const bool started = sender.cid_tick >= start_tick;
  return sender.cid_ready &&
         (!started || sender.cid_tx_state != CidState::set_up || sender.cid_sent < sender.cid_msg.length);
}

// The state machine asks for the message again in the pause after the next burst.
void send_after_next_burst(port_rec& station) {
  station.cid_started = false;
  station.cid_ring_req = true;
}

// The pump leaves the message alone once cid_started is clear, so that is cleared first. The generator is
// left as it is.
bool put_off(Line line) {
  LineActivity& sender = activity_of(line);
  port_rec& station = porttb[line.port()];
  if (!station.cid_started || !is_unsent(sender) || !is_in(station, StationState::ringing)) return false;
  send_after_next_burst(station);
  sender.cid_tx_active = false;
  sender.cid_tick = 0;
  sender.cid_tx_state = CidState::set_up;
  restart_cadence(station);
  return true;
}

}  // namespace

Status DXT_CID_SH(Line line, CidEvent event) {
  return gDxtCidStates[os::raw(activity_of(line).cid_tx_state)](line, event);
}

Status DXT_CID_SetCidCoeff(Line line, uint8_t standard, int32_t level, uint16_t seizure_bits,
                           uint16_t mark_bits) {
  const os::Lock lock(channel_lock(line));
  if (!failed(stop_generator(line))) {
    auto& payload = cache_of(line).dxt_cidcoef_cmd;
    assign_bits(payload[0], coefficient_field, cid_level_word(level));
    if (standard <= 1) {
      assign_bits(payload[1], coefficient_field, standard == 0 ? seizure_bits : 0);
      assign_bits(payload[2], coefficient_field, mark_bits);
    }
    if (!failed(DXT_CmdWrite(line, command::cid_coefficients, payload))) return Status::ok;
  }
  line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d CID COEF Setting Fail.");
  return Status::cid_coefficients_failed;
}

Status DXT_CID_GEN_DISABLE(Line line) { return DXT_CmdWrite(line, command::cid_control, uint16_t{0}); }

void offer_caller_id(Line line, const mdmf_cid_msg& message) {
  const ClosedGate gate;
  activity_of(line).cid_msg = message;
  std::atomic_signal_fence(std::memory_order_release);
  activity_of(line).cid_ready = true;
}

void withdraw_caller_id(Line line) {
  LineActivity& sender = activity_of(line);
  const bool was_ready = sender.cid_ready;
  sender.cid_ready = sender.cid_tx_active = false;
  sender.cid_tick = 0;
  sender.cid_tx_state = CidState::set_up;
  // A module that does not run takes no command; bringing it up leaves the generator off.
  if (was_ready && takes_commands(line.chip().module())) stop_generator(line);
}

void start_activity_afresh(Line line) {
  LineActivity& activity = activity_of(line);
  port_rec& station = porttb[line.port()];
  const bool kept = is_unsent(activity) && is_in(station, StationState::ringing);
  const mdmf_cid_msg message = activity.cid_msg;
  activity = {};
  if (!kept) return;
  activity.cid_msg = message;
  activity.cid_ready = true;
  send_after_next_burst(station);
  restart_cadence(station);
}

void put_off_caller_id(Line line) {
  if (put_off(line)) stop_generator(line);
}

void put_off_caller_ids(Module module) {
  for (const Line line : lines_of(module)) put_off(line);
}

}  // namespace sp::dxt

// A module that is being loaded again holds its messages where they were: its recovery decides what goes.
bool sp::duslic_cid_pump() {
  for (const Slot slot : card_slots) {
    for (const Module module : modules_of(slot)) {
      if (!dxt::is_fitted(module) || !dxt::is_running(module)) continue;
      for (const dxt::Line line : dxt::lines_of(module)) {
        if (!dxt::pump(line)) return false;
      }
    }
  }
  return true;
}
