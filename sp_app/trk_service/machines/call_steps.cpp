/*
 * Holds the steps that several kinds of trunk share: reports to the MP, the handling of flash,
 * release and reset through hook_events, and tests on the port's timers. The tests read a timer
 * and set it back, but the calling state has to keep it running. Their comparisons are strict: a
 * limit of 3 is passed when the timer reads 4.
 */
#include "sp_app/trk_service/machines/call_steps.h"

#include "sp_app/core/dial_digits.h"

namespace sp::trunk {

void report_seizure(const port_rec& port, Outcome outcome) {
  is_line_test(port) ? diag_msg(port.hno, os::raw(outcome)) : loop_msg(port.hno, os::raw(outcome));
}

void report_seizure_or_flash(port_rec& port, Outcome outcome) {
  if (is_requested(port, mp_request::flash) && !is_line_test(port)) return finish_flash(port, outcome);
  // Reached for a plain seizure or a line test; a flash asked for during a test is dropped without
  // flshend_msg.
  port.hook_events.clear(mp_request::flash | mp_request::flash_begun);
  report_seizure(port, outcome);
}

void finish_flash(port_rec& port, Outcome outcome) {
  port.hook_events.clear(mp_request::flash | mp_request::flash_begun);
  flshend_msg(port.hno, Task{port.mp_seq}, os::raw(outcome));
}

bool report_digit(port_rec& port) {
  const uint8_t pulses = port.digit;
  if (pulses == no_digit) return false;
  // Emptied first, so that a count is taken once. One that SP2DIALDGT cannot translate sends no
  // message but still returns true, which restarts the digit pause in did_state_2.
  port.digit = no_digit;
  if (const auto digit = SP2DIALDGT(pulses)) dgt_msg(port.hno, *digit, 1);
  return true;
}

void stop_line_jobs(port_rec& port) {
  port.line_flags.clear(line_flag::dialling | line_flag::digit_timed);
  port.port_flags.clear(port_flag::digit_running | port_flag::digit_end | port_flag::pattern_armed |
                        port_flag::await_ground);
  port.hook_events.clear(mp_request::break_running);
}

bool begins_flash(port_rec& port) {
  if (!is_requested(port, mp_request::flash)) return false;
  port.hook_events.set(mp_request::flash_begun);
  return true;
}

void cut_by_reset(port_rec& port) {
  stop_line_jobs(port);
  if (port.line_flags.has(line_flag::send_wink)) end_wink(port);
  if (!port.hook_events.take(mp_request::flash)) return;
  port.hook_events.set(mp_request::flash_cut);
  // Once a flash has begun, told_line may hold one of its steps; dropping the note keeps
  // tell_again from writing that step back.
  if (port.hook_events.take(mp_request::flash_begun)) port.told.clear(told_flag::line);
}

bool take_cut_flash(port_rec& port) {
  return !is_requested(port, mp_request::release) && port.hook_events.take(mp_request::flash_cut);
}

bool take_up_release(port_rec& port) {
  // The request stays set, so later passes see it again until the caller clears hook_events.
  if (!is_requested(port, mp_request::release)) return false;
  stop_line_jobs(port);
  return true;
}

bool has_lasted(port_rec& port, bool present, int ticks) {
  if (!present) port.tmr_50ms = 0;
  return present && port.tmr_50ms > ticks;
}

bool is_lost(port_rec& port, bool present) {
  if (present) timer_100ms.start(port);
  return port.tmr_100ms > parameters(port).loop_loss_time;
}

bool has_stopped_ringing(port_rec& port, bool ringing) {
  if (ringing) port.tmr_1s = 0;
  return port.tmr_1s > parameters(port).ring_off_time;
}

void END_state(port_rec& port) {
  // The kind is read again below, so porttb_allclr has to leave port_kind in place.
  porttb_allclr(port);
  okrls_msg(port.hno, 0);
  disconnect_path(port);
  switch (port.port_kind) {
    case CardType::did: return operate(port, Relay::did_answer, false);
    case CardType::ring_down: return operate(port, Relay::ring_send, false);
    default: return open_loop(port);
  }
}

}  // namespace sp::trunk
