// The work that the event service asks for, and cannot do itself because it needs locks and waits.
#include "sp_app/core/line_reports.h"
#include "sp_app/sli_service/duslic/channel.h"
#include "sp_app/sli_service/duslic/cid_sender.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/host.h"
#include "sp_app/sli_service/duslic/lamp.h"
#include "sp_app/sli_service/duslic/line_orders.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"
#include "sp_app/sli_service/message_waiting.h"
#include "sp_app/sli_service/station_record.h"

namespace sp {
namespace {

using namespace dxt;

constexpr uint8_t cooling_ticks = 10;  // of 100 ms

// Off-hook connects the speech path and then starts the receiver; on-hook undoes both in reverse. A request
// is taken before its command goes out. A step asks for the next one only while the loop is still as it was
// for the first: a hook event that has come since, even before the first step, has asked for its own steps.
// A step that the chip refuses is asked for again by the 100 ms job, on the same terms, once it has room.
struct Request {
  bool LineActivity::*pending;
  bool LineActivity::*on;
  bool LineActivity::*refused;

  bool take(LineActivity& activity) const {
    const ClosedGate gate;
    activity.*pending = false;
    return activity.*on;
  }

  void follow_up(Line line, bool switch_on) const {
    const ClosedGate gate;
    if (porttb[line.port()].offhook != switch_on) return;
    LineActivity& activity = activity_of(line);
    activity.*pending = true;
    activity.*on = switch_on;
  }

  void note(LineActivity& activity, Status status) const { activity.*refused = failed(status); }

  // The path's command is the longer.
  void retry(Line line) const {
    LineActivity& activity = activity_of(line);
    if (!(activity.*refused) || !has_room(line, cache_of(line).dxt_pcm_ch_cmd.size())) return;
    activity.*refused = false;
    follow_up(line, activity.*on);
  }
};

constexpr Request path_request{&LineActivity::pcm_switch_req, &LineActivity::pcm_on_req,
                               &LineActivity::pcm_switch_refused};
constexpr Request receiver_request{&LineActivity::dtmfr_switch_req, &LineActivity::dtmfr_on_req,
                                   &LineActivity::dtmfr_switch_refused};

void switch_path(Line line, bool on) {
  const Status status = DXT_LL_PCM_CH_Enable(line, on);
  if (failed(status)) line.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X, CH:%02X PCM MODE Setting Error");
  path_request.note(activity_of(line), status);
}

void switch_receiver(Line line, bool on) {
  if (on && failed(DXT_DTMF_REC_COEF_SET(line, default_dtmf_level, default_dtmf_twist))) {
    line.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X CH:%02X COEF Setting Error.");
  }
  receiver_request.note(activity_of(line), DXT_DTMF_REC_CTRL(line, on));
  if (TRACE_DXT_INTERRUPT)
    line.print("\r\nSLOT:%02X LOC:%02X CHIP:%02X, CH:%02X DTMF REC %s.", on ? "Start" : "End");
}

// The chip feeds a closed loop in Active by itself. When the hook detector has not taken the closure for an
// off-hook, nothing else brings the line back to standby, where alone it can show a lamp. A line that a fault
// had disabled before the loop closed stays off. In the countries that reverse a line for a waiting message,
// the cadence sets the mode of such a line.
void settle(Line line) {
  const port_rec& station = porttb[line.port()];
  const LineActivity& activity = activity_of(line);
  const bool idle = is_in(station, StationState::idle) && !station.line_flags.has(station_line::off_hook) &&
                    !is_ringing(station) && !station.offhook;
  if (!idle || activity.cid_tx_active || !activity.fed_at_off_hook ||
      cache_of(line).dxt_opmode_cmd.mode() != OpMode::active)
    return;
  if (shows_messages_by_polarity() && station.mwi_state.has(mwi::waiting)) return;
  if (switch_line_mode(line, LineMode::standby)) relight_lamp_later(line);
}

// One step in a tick.
void follow_hook(Line line) {
  LineActivity& activity = activity_of(line);
  if (activity.pcm_switch_req) {
    const bool on = path_request.take(activity);
    switch_path(line, on);
    if (on) {
      receiver_request.follow_up(line, true);
    } else {
      settle(line);
    }
  } else if (activity.dtmfr_switch_req) {
    const bool on = receiver_request.take(activity);
    switch_receiver(line, on);
    if (!on) path_request.follow_up(line, false);
  }
}

void report_digits(Line line) {
  while (const auto code = dxt_dtmf_buf[line.port()].pop()) MFCdgt_msg(system_port(line.port()), *code, 0);
}

// Another fault while the line cools starts the time again. The rest ends as the MP's orders then call for:
// a loop that it opened meanwhile stays open until its time is up, and a ringing starts again with the burst
// that its caller ID, if it has not gone out, follows.
void cool_down(Line line) {
  LineActivity& activity = activity_of(line);
  if (activity.thermal_fault) {
    if (failed(DXT_LL_ALM_Line_Mode_Set(line, LineMode::disabled))) {
      line.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X CH:%02X Line Mode Switch Fault.");
    }
    put_off_caller_id(line);
    activity.thermal_fault = false;
    activity.thermal_recovery = true;
    activity.thermal_ticks = 0;
  }
  if (!activity.thermal_recovery || ++activity.thermal_ticks <= cooling_ticks) return;

  activity.thermal_recovery = false;
  if (failed(follow_orders(line))) {
    line.print("\r\n[DXT] SLOT:%02X, LOC:%02X, CHIP:%02X, CH:%02X Line Mode Switch Fault.");
  }
  restart_cadence(porttb[line.port()]);
  relight_lamp_later(line);
  ++dxt_error_info[line.port()].thermal_recoveries;
}

}  // namespace

void DXT_10MS_TIMER() {
  for_each_running_line(follow_hook);
  for_each_running_line(report_digits);
}

void DXT_100MS_TIMER() {
  for_each_running_line([](Line line) {
    resend_refused_mode(line);
    path_request.retry(line);
    receiver_request.retry(line);
    cool_down(line);
  });
}

}  // namespace sp
