// Keeps a link alive, and notices its loss: after 6.6 s without any answer, or 12.6 s without a keep-alive.
#include "sp_app/dli/events/terminal_reports.h"
#include "sp_app/dli/link/link_layer.h"
#include "sp_app/dli/phone_commands.h"
#include "sp_app/dli/qdasl/line_state.h"
#include "sp_app/dli/qdasl/registers.h"
#include "sp_app/dli/qdasl/repair_scheduler.h"
#include "sp_app/dli/qdasl/supervisor.h"

namespace sp {
namespace {

constexpr uint8_t rate_changes_to_repair = 4;
constexpr uint8_t version_of_silent_terminal = 16;
constexpr uint8_t polls_before_resuming = 3;

void try_other_rate(Link link) {
  dli_baud[link] = dli_baud[link] == 0 ? other_line_rate : 0;
  QdaslLine(link).control_uart(uart_control::on, 2);
  if (++baud_cnt[link] < rate_changes_to_repair) return;
  request_repair(link);
  baud_cnt[link] = 0;
}

void lose_link(Link link) {
  lTb[link].state = LinkState::down;
  lTb[link].flags.set(link_flag::reset);
  dgp_txq[link].clear();
  drop_unfinished(link);
}

void run_timers(Link link, dli_link_rec& record) {
  if (record.ack_timer.tick()) {
    try_other_rate(link);
    lose_link(link);
    sendFrame(ControlFrame::set_up, link);
  }
  if (record.state == LinkState::up && record.supervision_timer.tick()) {
    cycle_line(link);
    lose_link(link);
  }
}

// A terminal that never answers a poll cannot bring the link back in step; after three polls our numbers
// are taken as they are.
void poll(Link link, dli_link_rec& record) {
  if (record.state == LinkState::down) sendFrame(ControlFrame::set_up, link);
  if (record.state != LinkState::up || record.flags.take(link_flag::acknowledged)) return;
  if (record.flags.has(link_flag::out_of_step) && ++record.polls_unanswered > polls_before_resuming) {
    record.flags.clear(link_flag::out_of_step);
    record.rejects = 0;
  }
  sendFrame(ControlFrame::poll, link);
}

void await_version(Link link, Terminal terminal, DeviceRecord& device) {
  if (device.version_requests == 0 || device.version_delay-- != 0) return;
  if (--device.version_requests != 0) {
    device.version_delay = version_request_delay;
    dgp_ver_request(terminal);
  } else {
    device.version_delay = 0;
    ver_new_msg(terminal, version_of_silent_terminal);
  }
  baud_cnt[link] = 0;
}

void report_module_down(Terminal terminal, dli_link_rec& record) {
  CTIM_up_msg(terminal, CtiState::down);
  record.cti = record.cti_reported = CtiState::down;
}

}  // namespace

void dgp_ver_request(Terminal terminal) { EtcTb[station_of(terminal)].append(version_request); }

void link_confirm(Link link, LinkTicks due) {
  dli_link_rec& record = lTb[link];
  if (due.T2Temp1) run_timers(link, record);
  if (!due.T1Temp2) return;
  poll(link, record);
  for (unsigned device = 0; device < devices_per_link; ++device)
    await_version(link, terminal_of(link, device), record.devices[device]);
}

// The report takes the flag, so that a terminal that comes back is not reported down again. A phone may
// report its module before it has named itself again, and the module goes with the link all the same.
void link_prmtv(Link link) {
  dli_link_rec& record = lTb[link];
  if (!record.flags.take(link_flag::reset)) return;
  const Terminal first = terminal_of(link, 0);
  const Terminal last = terminal_of(link, 1);
  if (DL3STS[first] == TerminalState::absent && DL3STS[last] == TerminalState::absent) {
    if (record.cti_reported == CtiState::up) report_module_down(first, record);
    return;
  }

  DGP_down_msg(first);
  if (last != first) DGP_down_msg(last);
  report_module_down(first, record);
  DL3STS[first] = DL3STS[last] = TerminalState::absent;
  record.sends_long_frames = false;
  restart_line_supervision(link);
}

}  // namespace sp
