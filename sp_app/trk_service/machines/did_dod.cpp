// DID/DOD trunks: a DID trunk while the exchange calls, and a loop-start trunk with answer and clear-back
// reversals while we do.
#include "sp_app/trk_service/machines/call_steps.h"

namespace sp::trunk {
namespace {

// The letter or digit at the end of a handler's name is its state's value in hex, so
// incoming_flash = 15 runs diod_state_F. A new state also needs a row in diod_jump_table.
enum State : uint8_t {
  idle = idle_state,

  collecting = 1,
  answering = 2,
  incoming_talk = 3,
  incoming_guard = 4,
  incoming_flash_end = 5,
  incoming_flash = 15,

  seizing = seizure_state,
  loop_check = 7,
  connecting = 8,
  outgoing_talk = 9,
  outgoing_flash = 10,
  outgoing_flash_end = 11,
  guard_after_release = 12,
  guard_after_clearing = 13,
  clear_back = 14,
};

// Compared with tmr_50ms, which diod_state_6 starts as it closes the loop. So the 100 ms run from
// the closing, not from the first sight of current.
constexpr uint8_t current_settling_time = 2;  // 50 ms ticks
constexpr uint8_t clear_back_window = 4;      // seconds
constexpr uint8_t flash_units_in_100ms = 5;

// The path is cut before the line changes. tmr_100ms starts afresh here because the guard or the
// flash that follows is measured with it.
void release_line(port_rec& port, Drive value, State next) {
  disconnect_path(port);
  drive(port, value);
  start_alone(port, timer_100ms);
  port.state = next;
}

void wait_opp_hon_DIOD(port_rec& port) { release_line(port, Drive::idle, incoming_guard); }
void wait_opp_hon_DOD(port_rec& port) { release_line(port, Drive::dod_released, guard_after_release); }

// After these two the guard counts on from where its timer stands.
void wait_rls_msg_DIOD(port_rec& port) {
  disconnect_path(port);
  // The 1 s timer is started alone first and the 100 ms timer resumed after it. The other way
  // round, start_alone would stop the timer that has to count on.
  start_alone(port, timer_1s);
  resume(port, timer_100ms);
  port.state = incoming_guard;
}

void wait_rls_msg_DOD(port_rec& port) {
  disconnect_path(port);
  drive(port, Drive::idle);
  port.line_flags = {};
  // Assigning the whole set stops the other timers but leaves the count in tmr_100ms as it is.
  port.timer_run = {timer_bit::tmr_100ms};
  port.state = guard_after_clearing;
}

bool has_caller_gone(port_rec& port) { return is_lost(port, senses(port, sense::incoming_loop)); }

// Used when the far end ends the call, so the MP has to be told. A release that the MP asked for
// goes through wait_opp_hon_DIOD instead, without a report.
void caller_cleared(port_rec& port) {
  wait_rls_msg_DIOD(port);
  report_cleared(port);
}

void called_end_cleared(port_rec& port) {
  wait_rls_msg_DOD(port);
  report_cleared(port);
}

void resume_after_flash(port_rec& port, State talk) {
  connect_path(port);
  // The time spent in the flash must not count towards anything that the talk state measures.
  port.tmr_100ms = 0;
  finish_flash(port);
  port.state = talk;
}

void end_after_guard(port_rec& port) {
  resume(port, timer_100ms);
  if (release_guard_over(port)) END_state(port);
}

// The seizure detector of the 10 ms thread marks the port busy.
void diod_state_0(port_rec& port) {
  timer_50ms.start(port);
  if (take_up_release(port)) return wait_opp_hon_DIOD(port);
  if (!is_busy(port)) return;
  // A digit left from an earlier call would otherwise be reported by diod_state_1 as the first one
  // of this call.
  port.digit = no_digit;
  start_alone(port, timer_100ms);
  port.state = collecting;
  connect_path(port);
  report_call(port);
}

void diod_state_1(port_rec& port) {
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_DIOD(port);
  if (is_requested(port, mp_request::answer)) {
    drive(port, Drive::did_answer);
    // The answer delay gets a timer of its own, since tmr_100ms goes on running beside it in
    // diod_state_2.
    timer_100ms_b.start(port);
    port.state = answering;
    return;
  }
  report_digit(port);
  if (has_caller_gone(port)) caller_cleared(port);
}

// A release is looked at here only once the caller has gone. Otherwise it stays pending until the
// delay is over, and diod_state_3 takes it up first thing.
void diod_state_2(port_rec& port) {
  resume(port, timer_100ms);
  resume(port, timer_100ms_b);
  if (answer_delay_over(port, port.tmr_100ms_b)) {
    port.state = incoming_talk;
  } else if (has_caller_gone(port)) {
    // With a release pending the MP has already given up the call, so the caller's clearing is not
    // reported.
    take_up_release(port) ? wait_opp_hon_DIOD(port) : caller_cleared(port);
  } else {
    return;
  }
  // Reached when the state has been left by either way. While the delay still runs, the return
  // above keeps the timer going.
  cancel(port, timer_100ms_b);
}

void diod_state_3(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_DIOD(port);
  if (has_caller_gone(port)) caller_cleared(port);
  if (begins_flash(port)) release_line(port, Drive::idle, incoming_flash);
}

void diod_state_4(port_rec& port) { end_after_guard(port); }

void diod_state_5(port_rec& port) { resume_after_flash(port, incoming_talk); }

// A flash that a reset has cut is over: the line is answered again at once, and the MP hears of no flash.
void diod_state_F(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_DIOD(port);
  if (take_cut_flash(port)) {
    drive(port, Drive::did_answer);
    connect_path(port);
    port.state = incoming_talk;
    return;
  }
  // The duration is in units of 20 ms and the division drops the remainder: 34 / 5 gives 6, so the
  // flash ends when tmr_100ms reads 7. A duration below 5 gives 0 and ends at the first tick.
  if (port.tmr_100ms <= port.duration / flash_units_in_100ms) return;
  drive(port, Drive::did_answer);
  timer_100ms.start(port);
  port.state = incoming_flash_end;
}

void diod_state_6(port_rec& port) {
  // Current before we have closed the loop cannot be ours, so the line counts as busy and is left
  // alone.
  if (senses(port, sense::dod_current)) {
    report_seizure(port, Outcome::line_busy);
    return withdraw_seizure(port);
  }
  drive(port, Drive::dod_closed);
  // Two timers run from the closing of the loop: tmr_100ms limits the wait for current to
  // loop_wait, and tmr_50ms gives the current time to settle.
  timer_100ms.start(port);
  timer_50ms.start(port);
  port.state = loop_check;
}

void diod_state_7(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_DOD(port);
  if (senses(port, sense::dod_current) && port.tmr_50ms >= current_settling_time) {
    report_seizure(port, Outcome::done);
    // A line test needs nothing beyond the proof of current, so the line is given back without a
    // path or a talk state.
    if (is_line_test(port)) return wait_rls_msg_DOD(port);
    start_alone(port, timer_100ms);
    port.state = connecting;
  } else if (port.tmr_100ms > loop_wait) {
    report_seizure(port, Outcome::no_response);
    wait_rls_msg_DOD(port);
  }
}

void diod_state_8(port_rec& port) {
  if (port.tmr_100ms <= connect_delay) return;
  start_alone(port, timer_100ms);
  port.state = outgoing_talk;
  connect_path(port);
  // The polarity standing now becomes the reference, and events from the seizure are dropped.
  // Otherwise one of them could be taken for the answer.
  port.cad_pattern = polarity_sample(port);
  forget_line_events(port);
}

// The first reversal of a call is the answer, and any later one a clear-back.
void follow_line_events(port_rec& port) {
  while (take_line_event(port)) {
    // With meter pulses an event is a charge signal, so it is passed on and cannot lead to
    // clear_back.
    if (parameters(port).charging == Charging::meter_pulses) {
      METER_msg(port.hno);
    } else if (port.sig_b == 1) {
      PRS_msg(port.hno);
    } else {
      disconnect_path(port);
      timer_1s.start(port);
      port.state = clear_back;
    }
  }
}

void diod_state_9(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_DOD(port);
  if (is_dialling(port)) {
    // Dial pulses break the loop themselves, so line events and the loss of current are not judged
    // until dialling ends.
    port.tmr_100ms = 0;
    return;
  }
  follow_line_events(port);

  if (begins_flash(port)) {
    release_line(port, Drive::dod_break, outgoing_flash);
    // This flash is not timed by tmr_100ms, as the incoming one is. diod_state_A just waits for
    // this bit to go.
    port.hook_events.set(mp_request::break_running);
  } else if (is_current_lost(port, senses(port, sense::dod_current))) {
    called_end_cleared(port);
  }
}

// A flash that a reset has cut is no longer asked for. It leaves the loop open, and the supervision finds the
// call over.
void diod_state_A(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_DOD(port);
  if (!is_requested(port, mp_request::flash)) {
    port.state = outgoing_talk;
    return;
  }
  if (is_requested(port, mp_request::break_running)) return;
  timer_100ms.start(port);
  port.state = outgoing_flash_end;
}

void diod_state_B(port_rec& port) {
  resume_after_flash(port, outgoing_talk);
  // Opening and closing the loop may have left line events, which follow_line_events would read as
  // a clear-back.
  forget_line_events(port);
}

void diod_state_C(port_rec& port) { end_after_guard(port); }

void diod_state_D(port_rec& port) { end_after_guard(port); }

void diod_state_E(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_DOD(port);
  // The call survives while tmr_1s reads 0 to 3 and is cleared at 4.
  if (port.tmr_1s >= clear_back_window) return called_end_cleared(port);
  while (take_line_event(port)) {
    // A further reversal inside the window takes the clear-back back: the path returns and the
    // call goes on.
    connect_path(port);
    PRS_msg(port.hno);
    start_alone(port, timer_100ms);
    port.tmr_1s = 0;
    port.state = outgoing_talk;
  }
}

}  // namespace

constexpr StateTable diod_jump_table{
    {idle, diod_state_0},
    {collecting, diod_state_1},
    {answering, diod_state_2},
    {incoming_talk, diod_state_3},
    {incoming_guard, diod_state_4},
    {incoming_flash_end, diod_state_5},
    {seizing, diod_state_6},
    {loop_check, diod_state_7},
    {connecting, diod_state_8},
    {outgoing_talk, diod_state_9},
    {outgoing_flash, diod_state_A},
    {outgoing_flash_end, diod_state_B},
    {guard_after_release, diod_state_C},
    {guard_after_clearing, diod_state_D},
    {clear_back, diod_state_E},
    {incoming_flash, diod_state_F},
};

}  // namespace sp::trunk
