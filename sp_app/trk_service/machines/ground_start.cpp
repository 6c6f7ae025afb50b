// Ground-start trunks: we ground the ring lead, and close the loop when the exchange has grounded the tip.
// A flash is a release followed by a new seizure.
#include "sp_app/trk_service/machines/call_steps.h"

namespace sp::trunk {
namespace {

enum State : uint8_t {
  idle = idle_state,
  ringing = 1,
  answer_guard = 2,
  talk = 3,
  awaiting_release = 4,
  seizing = seizure_state,
  awaiting_ground = 7,
  loop_check = 8,
  connecting = 9,
  release_guard = 10,
};

void wait_rls_msg_GND(port_rec& port) {
  disconnect_path(port);
  start_alone(port, timer_1s);
  port.state = awaiting_release;
}

// The guard counts on from where its timer stands.
void wait_rls_grd_GND(port_rec& port) {
  port.hook_events.clear(mp_request::flash_cut);
  disconnect_path(port);
  drive(port, Drive::idle);
  port.timer_run = {timer_bit::tmr_100ms};
  port.tmr_1s = 0;
  port.state = release_guard;
}

void seizure_failed(port_rec& port) {
  report_seizure_or_flash(port, Outcome::no_response);
  wait_rls_msg_GND(port);
}

// A reset that cuts a flash has released the trunk, and the flash's new seizure would be a call that the MP
// has not made. So the call ends there, as when the far end clears, and the MP hears of no flash.
bool ends_cut_flash(port_rec& port) {
  if (!take_cut_flash(port)) return false;
  wait_rls_msg_GND(port);
  report_cleared(port);
  return true;
}

void gnd_state_0(port_rec& port) {
  resume(port, timer_50ms);
  if (take_up_release(port)) return wait_rls_grd_GND(port);
  if (!has_lasted(port, is_ringing(port), parameters(port).detection_time)) return;
  port.port_flags.set(port_flag::busy);
  cancel(port, timer_50ms);
  timer_1s.start(port);
  port.state = ringing;
  report_call(port);
}

void gnd_state_1(port_rec& port) {
  if (take_up_release(port)) return wait_rls_grd_GND(port);
  if (is_requested(port, mp_request::answer)) {
    close_loop(port);
    timer_100ms.start(port);
    port.state = answer_guard;
  } else if (has_stopped_ringing(port, is_ringing(port))) {
    wait_rls_msg_GND(port);
    report_abandoned(port);
  }
}

void gnd_state_2(port_rec& port) {
  resume(port, timer_100ms);
  connect_channel(port);
  if (!answer_delay_over(port, port.tmr_100ms)) return;
  port.tmr_100ms = 0;
  port.state = talk;
}

void gnd_state_3(port_rec& port) {
  if (take_up_release(port) || begins_flash(port)) return wait_rls_grd_GND(port);
  resume(port, timer_100ms);
  if (!is_lost(port, is_dialling(port) || has_loop_current(port))) return;
  wait_rls_msg_GND(port);
  report_cleared(port);
}

void gnd_state_4(port_rec& port) {
  if (release_is_due(port)) wait_rls_grd_GND(port);
}

void gnd_state_6(port_rec& port) {
  if (ends_cut_flash(port)) return;
  if (senses(port, sense::tip_ground | sense::ringing)) {
    report_seizure_or_flash(port, Outcome::line_busy);
    return withdraw_seizure(port);
  }
  drive(port, Drive::ring_ground);
  port.told.set(told_flag::seized);
  start_alone(port, timer_100ms);
  port.dp_debounce = 0;
  port.port_flags.set(port_flag::await_ground);
  port.state = awaiting_ground;
}

void gnd_state_7(port_rec& port) {
  if (take_up_release(port)) return wait_rls_grd_GND(port);
  if (ends_cut_flash(port)) return;
  if (!port.port_flags.has(port_flag::await_ground)) {
    start_alone(port, timer_100ms);
    port.state = loop_check;
  } else if (port.tmr_100ms > loop_wait) {
    port.port_flags.clear(port_flag::await_ground);
    seizure_failed(port);
  }
}

void gnd_state_8(port_rec& port) {
  if (take_up_release(port)) return wait_rls_grd_GND(port);
  if (ends_cut_flash(port)) return;
  if (has_loop_current(port)) {
    report_seizure_or_flash(port, Outcome::done);
    if (is_line_test(port)) return wait_rls_msg_GND(port);
    start_alone(port, timer_100ms);
    port.state = connecting;
  } else if (port.tmr_100ms > loop_wait) {
    seizure_failed(port);
  }
}

void gnd_state_9(port_rec& port) {
  if (port.tmr_100ms <= connect_delay) return;
  start_alone(port, timer_100ms);
  port.state = talk;
  connect_channel(port);
}

// A release cancels a flash, whose new seizure it would only release again.
void gnd_state_A(port_rec& port) {
  if (ends_cut_flash(port)) return;
  if (!release_guard_over(port)) return;
  if (take_up_release(port) || !is_requested(port, mp_request::flash)) return END_state(port);
  port.state = seizing;
}

}  // namespace

constexpr StateTable gnd_jump_table{
    {idle, gnd_state_0},
    {ringing, gnd_state_1},
    {answer_guard, gnd_state_2},
    {talk, gnd_state_3},
    {awaiting_release, gnd_state_4},
    {seizing, gnd_state_6},
    {awaiting_ground, gnd_state_7},
    {loop_check, gnd_state_8},
    {connecting, gnd_state_9},
    {release_guard, gnd_state_A},
};

}  // namespace sp::trunk
