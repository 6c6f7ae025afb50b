#include "sp_app/dli/qdasl/supervisor.h"

#include "sp_app/core/port_record.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/line_units.h"
#include "sp_app/dli/link/link_record.h"
#include "sp_app/dli/qdasl/line_control.h"
#include "sp_app/dli/qdasl/line_state.h"
#include "sp_app/dli/qdasl/registers.h"
#include "sp_app/dli/qdasl/repair_scheduler.h"

namespace sp {
namespace {

// The port's 100 ms timer is the state too: each stage of a line's cycle begins at one of these counts,
// and moves the timer on to the next.
namespace stage {
constexpr uint8_t waiting = 0;
constexpr uint8_t stop_uart = 41;
constexpr uint8_t deactivate = 49;
constexpr uint8_t rest = 51;
constexpr uint8_t activate = 55;
}  // namespace stage

constexpr uint8_t silence_limit = 81;

void take_down(Link link, uint8_t uart_bits) {
  dgp_status[link].set(line_status::recovering);
  {
    const ClosedGate gate;
    QdaslLine(link).control_uart(uart_bits, 2);
  }
  dgp_status[link].clear(line_status::up);
  porttb[port_of(link)].tmr_100ms = stage::deactivate;
}

void watch_down_line(Link link, uint8_t& ticks) {
  if (ticks >= stage::activate) {
    const ClosedGate gate;
    QdaslLine(link).control_uart(uart_control::on, 2);
    SP_TRAP_DASL(link, default_CTRL);
    ticks = stage::waiting;
  } else if (ticks >= stage::rest) {
    ticks = stage::activate - 1;
  } else if (ticks >= stage::deactivate) {
    SP_TRAP_DASL(link, line_control::deactivated);
    ticks = stage::rest;
  } else if (ticks >= stage::stop_uart) {
    take_down(link, uart_control::off);
  }
}

void reset_uart(Link link) {
  const ClosedGate gate;
  const QdaslLine line(link);
  line.control_uart(uart_control::reset | uart_control::on);
  line.control_uart(uart_control::on, 2);
}

void watch_up_line(Link link, uint8_t& ticks) {
  if (dgp_status[link].take(line_status::received)) {
    ticks = 0;
  } else if (ticks >= silence_limit) {
    reset_uart(link);
    ticks = 0;
    if (DL3STS[terminal_of(link)] != TerminalState::absent) return;
    request_repair(link);
    dgp_status[link] = {};
  }
}

void qdasl_control(const LineUnit& unit) {
  for (const Link link : unit.links) {
    if (is_under_repair(link)) continue;
    port_rec& port = porttb[port_of(link)];
    port.timer_run.set(timer_bit::tmr_100ms);
    dgp_status[link].clear(line_status::recovering);
    dgp_status[link].has(line_status::up) ? watch_up_line(link, port.tmr_100ms)
                                          : watch_down_line(link, port.tmr_100ms);
  }
}

}  // namespace

void restart_line_supervision(Link link) {
  dgp_status[link] = {};
  timer_100ms.start(porttb[port_of(link)]);
}

void cycle_line(Link link) { take_down(link, uart_control::standby); }

void qdasl_server() {
  for (const Slot slot : all_slots) for_each_running_unit(slot, qdasl_control);
}

}  // namespace sp
