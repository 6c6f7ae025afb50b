// Ring-down trunks: private lines on which each end calls the other by ringing. Nothing is dialled, and
// nothing supervised.
#include "sp_app/core/delays.h"
#include "sp_app/trk_service/machines/call_steps.h"

namespace sp::trunk {
namespace {

enum State : uint8_t {
  idle = idle_state,
  ringing = 1,
  answered = 3,
  talk = 4,
  ending = 5,
  seizing = seizure_state,
};

// The wait comes before the path is connected, so that a relay switched just before it, as
// ring_send is in rnd_state_3, has settled.
constexpr uint32_t relay_settling_steps = 50;

// Ring times outrun the 100 ms timer, so it carries into the second one, which never runs on these ports.
void restart_ring_time(port_rec& port) {
  timer_100ms.start(port);
  port.tmr_100ms_b = 0;
}

void stop_ring_time(port_rec& port) {
  cancel(port, timer_100ms);
  port.tmr_100ms_b = 0;
}

// Moves at most 100 ticks into tmr_100ms_b in a call, so it must be called regularly while the
// time runs. With a limit of 12 s, 121 ticks are held as 1 and 21, and 121 > 120 gives true; at
// 120 it is still false.
bool ring_time_exceeds(port_rec& port, uint8_t limit_in_seconds) {
  constexpr uint8_t carry = 100;
  constexpr unsigned ticks_in_a_second = 10;
  if (port.tmr_100ms >= carry) {
    port.tmr_100ms -= carry;
    ++port.tmr_100ms_b;
  }
  return port.tmr_100ms_b * unsigned{carry} + port.tmr_100ms > limit_in_seconds * ticks_in_a_second;
}

bool far_end_rings(const port_rec& port) { return senses(port, sense::ring_down); }

// One tick sooner than on the other kinds.
bool is_ring_confirmed(port_rec& port, bool rings) {
  return has_lasted(port, rings, parameters(port).detection_time - 1);
}

void begin_talk(port_rec& port) {
  spin_steps(relay_settling_steps);
  connect_path(port);
  port.state = talk;
}

void clear_down(port_rec& port) {
  disconnect_path(port);
  stop_ring_time(port);
  port.state = ending;
}

// A call that ended with its card, pulled or re-initialised, never came through the end state.
void rnd_state_0(port_rec& port) {
  parameters(port).ring_reported = false;
  resume(port, timer_50ms);
  if (!is_ring_confirmed(port, far_end_rings(port))) return;
  port.port_flags.set(port_flag::busy);
  // Talk times the far end's next ring with this same timer.
  cancel(port, timer_50ms);
  restart_ring_time(port);
  port.state = ringing;
  report_call(port);
}

// An answer is looked for first and wins over the timeout. Each pass that senses ringing restarts
// the time, so only an unbroken silence longer than rd_ring_off_check_tm abandons the call.
void rnd_state_1(port_rec& port) {
  const bool rings = far_end_rings(port);
  if (is_requested(port, mp_request::answer)) {
    stop_ring_time(port);
    port.state = answered;
  } else if (rings) {
    restart_ring_time(port);
  } else if (ring_time_exceeds(port, rd_ring_off_check_tm)) {
    port.line_flags = {};
    clear_down(port);
    report_abandoned(port);
  }
}

// Holds the call here until the far end's ring stops, so that the path is not connected during it.
void rnd_state_3(port_rec& port) {
  if (far_end_rings(port)) return;
  operate(port, Relay::ring_send, false);
  begin_talk(port);
}

// Clearing the request makes it count once; another one during the ringing starts the full time
// again.
void send_ringing(port_rec& port) {
  if (port.request.value == ring_down_request::ring) {
    operate(port, Relay::ring_send, true);
    port.request = {};
    restart_ring_time(port);
  } else if (ring_time_exceeds(port, rd_ring_on_duration)) {
    operate(port, Relay::ring_send, false);
    stop_ring_time(port);
  }
}

void rnd_state_4(port_rec& port) {
  resume(port, timer_50ms);
  const bool rings = far_end_rings(port);
  if (is_ring_confirmed(port, rings) && !parameters(port).ring_reported) {
    cancel(port, timer_50ms);
    report_call(port);
    parameters(port).ring_reported = true;
  }
  // While the far end rings, neither a release nor a ring request is looked at.
  if (rings) return;
  if (take_up_release(port)) clear_down(port);
  send_ringing(port);
}

void rnd_state_5(port_rec& port) {
  END_state(port);
  parameters(port).ring_reported = false;
}

// The seizure is reported as done without a look at the line. A line test skips begin_talk(), so
// this state connects no path for it.
void rnd_state_6(port_rec& port) {
  report_seizure(port, Outcome::done);
  if (is_line_test(port)) {
    port.line_flags = {};
    start_alone(port, timer_1s);
    port.state = talk;
  } else {
    begin_talk(port);
    port.timer_run = {};
    stop_ring_time(port);
  }
}

}  // namespace

// A port in a state without a row is put back to idle by step(). The seizing row makes
// can_be_seized() accept these ports.
constexpr StateTable rnd_jump_table{
    {idle, rnd_state_0},  //
    {ringing, rnd_state_1}, {answered, rnd_state_3}, {talk, rnd_state_4},
    {ending, rnd_state_5},  {seizing, rnd_state_6},
};

}  // namespace sp::trunk
