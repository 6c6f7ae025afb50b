// Loop-start trunks, on register cards and behind codecs: the exchange rings, and we close the loop.
#include "sp_app/trk_service/machines/call_steps.h"

namespace sp::trunk {
namespace {

// Handler names end in the state's value in hex, so awaiting_clear_back = 15 runs loop_state_F.
// The value 14 is not used and has no row in the table.
enum State : uint8_t {
  idle = idle_state,
  ringing = 1,
  answer_guard = 2,
  talk = 3,
  awaiting_release = 4,
  release_guard = 5,
  seizing = seizure_state,
  loop_check = 7,
  connecting = 8,
  flashing = 9,
  flash_end = 10,
  first_ring = 11,
  caller_id_window = 12,
  clear_guard = 13,
  awaiting_clear_back = 15,
};

constexpr uint8_t CALL_CLR_GRD = 0;     // 100 ms ticks
// The window has to exceed this, so it closes at a count of 77, after about 3.85 seconds.
constexpr uint8_t caller_id_time = 76;  // 50 ms ticks
// Also a limit to exceed: the third pass in a row decides.
constexpr uint8_t idle_polarity_passes = 2;

// In seconds, for the exchange to confirm a release.
constexpr uint8_t clear_back_wait = 3;
constexpr uint8_t swedish_clear_back_wait = 180;
// Tested with >=, while the two waits above are tested with >. So 6 ends the wait at a count of 6,
// but 3 ends it at 4.
constexpr uint8_t new_zealand_release_time = 6;

// An idle port counts no events, so this in their place says that it has a polarity reference.
constexpr uint8_t reference_taken = 0x55;

bool is_outgoing(const port_rec& port) { return port.port_flags.has(port_flag::outgoing); }

void release_line(port_rec& port) {
  disconnect_path(port);
  open_loop(port);
}

// Neither the path nor the loop is touched here; both go in wait_opp_hon_LOOP when the release is
// due. A caller that wants the path gone sooner cuts it first, as loop_state_1 does.
void wait_rls_msg_LOOP(port_rec& port) {
  port.line_flags = {};
  start_alone(port, timer_1s);
  port.state = awaiting_release;
}

void wait_opp_hon_LOOP(port_rec& port) {
  release_line(port);
  start_alone(port, timer_100ms);
  // Line events are kept on this way, because loop_state_F waits for one. On the other way they
  // are dropped, so that loop_state_5 sees only those that come after the release.
  if (in_country(Country::new_zealand) || port.trk_flags.take(trk_flag::reversed)) {
    start_alone(port, timer_1s);
    port.state = awaiting_clear_back;
  } else {
    forget_line_events(port);
    port.state = release_guard;
  }
}

void all_clear_LOOP(port_rec& port) { END_state(port); }

void announce_call(port_rec& port) {
  const bool caller_id = parameters(port).early_caller_id;
  port.port_flags.set(port_flag::busy);
  // Tells loop_state_B to open the caller ID window in the first silence.
  if (caller_id) port.trk_flags.set(trk_flag::caller_id_expected);
  port.state = caller_id ? first_ring : ringing;
  timer_1s.start(port);
  report_call(port);
}

void answer(port_rec& port) {
  close_loop(port);
  timer_100ms.start(port);
  // Events left from the ringing or from closing the loop must not be taken for signals of the
  // answered call.
  forget_line_events(port);
  port.state = answer_guard;
}

// Later samples are compared with this one, so the events found against the old reference are
// dropped with it.
void take_polarity_reference(port_rec& port) {
  port.cad_pattern = polarity_sample(port);
  forget_line_events(port);
}

void confirm_idle_polarity(port_rec& port) {
  const uint8_t sample = polarity_sample(port);
  // Counting goes on only until there is a reference. With a debounce of 3, the fourth pass in a
  // row that shares a polarity bit with cad_pattern stores the sample, and a pass without one
  // starts again from 0.
  if ((sample & port.cad_pattern & sense::polarity) == 0 || port.sig_a == reference_taken) {
    port.sig_count = 0;
  } else if (++port.sig_count > parameters(port).debounce) {
    port.cad_pattern = sample;
    port.sig_a = reference_taken;
    port.sig_count = 0;
  }
}

// British exchanges announce caller ID, and with it the call, by reversing the idle line.
void watch_idle_polarity(port_rec& port) {
  const uint8_t sample = polarity_sample(port);
  // Read before it can be set below. The first reference is just stored, and only a change from a
  // known polarity announces a call.
  const bool had_reference = port.sig_a == reference_taken;
  if (had_reference && !is_reversal(port, sample)) {
    port.trk_debounce = 0;
  } else if (++port.trk_debounce > idle_polarity_passes) {
    // The new polarity becomes the reference, so one lasting reversal announces a single call.
    port.cad_pattern = sample;
    port.sig_a = reference_taken;
    port.trk_debounce = 0;
    if (had_reference && parameters(port).early_caller_id) announce_call(port);
  }
}

void loop_state_0(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  resume(port, timer_50ms);

  const bool rings = is_ringing(port);
  if (has_lasted(port, rings, parameters(port).detection_time)) {
    cancel(port, timer_50ms);
    announce_call(port);
  } else if (!rings) {
    if (parameters(port).charging == Charging::reversal) confirm_idle_polarity(port);
    if (in_country(Country::uk)) watch_idle_polarity(port);
  }
}

void loop_state_1(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  if (is_requested(port, mp_request::answer)) {
    answer(port);
    port.trk_flags.set(trk_flag::watch_polarity);
  } else if (has_stopped_ringing(port, may_be_ringing(port))) {
    disconnect_path(port);
    wait_rls_msg_LOOP(port);
    report_abandoned(port);
  }
}

// These exchanges reverse the line when we answer, which is not a signal of the call.
void absorb_answer_reversal(port_rec& port) {
  if (in_country(Country::australia)) {
    take_polarity_reference(port);
  } else if (in_country(Country::sweden)) {
    take_polarity_reference(port);
    PRS_msg(port.hno);
    // In Sweden the MP is still told of this reversal. The reversed flag makes the later release
    // wait for the exchange to turn the line back.
    port.trk_flags.set(trk_flag::watch_polarity | trk_flag::reversed);
  }
}

void loop_state_2(port_rec& port) {
  const bool with_break = port.trk_flags.has(trk_flag::answer_with_break);
  // The same timer measures either the first part of an answer with a break or the plain guard
  // after an answer.
  if (port.tmr_100ms <= (with_break ? answer_before_break : guardtime)) return;

  if (with_break) {
    // The path stays off during the break; end_answer_break connects it and closes the loop again
    // from the talk state.
    open_loop(port);
  } else {
    connect_path(port);
    if (parameters(port).charging == Charging::reversal) absorb_answer_reversal(port);
  }
  timer_100ms.start(port);
  port.state = talk;
}

void end_answer_break(port_rec& port) {
  connect_path(port);
  close_loop(port);
  // Supervision begins again when the flag goes, so the time of the break must not count as lost
  // current.
  port.tmr_100ms = 0;
  port.trk_flags.clear(trk_flag::answer_with_break);
}

void report_line_events(port_rec& port) {
  while (take_line_event(port)) {
    if (parameters(port).charging == Charging::reversal) {
      PRS_msg(port.hno);
      // Each reversal flips the flag. After one, the release waits for a clear-back; after two the
      // line is back as it was, and the release goes straight to its guard.
      port.trk_flags.assign(trk_flag::reversed, !port.trk_flags.has(trk_flag::reversed));
    } else if (parameters(port).charging == Charging::meter_pulses) {
      METER_msg(port.hno);
    }
  }
}

// A loop_opened flag brings supervision back whatever else holds. Without it, a break of our own
// is no loss of the call, and neither is missing current on an outgoing call in New Zealand.
bool is_supervised(const port_rec& port) {
  if (port.trk_flags.has(trk_flag::loop_opened)) return true;
  return !port.trk_flags.has(trk_flag::answer_with_break) &&
         !(in_country(Country::new_zealand) && is_outgoing(port));
}

void loop_state_3(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  if (port.trk_flags.has(trk_flag::answer_with_break) && port.tmr_100ms > break_after_answer) {
    end_answer_break(port);
  }
  if (is_dialling(port)) {
    // Dial pulses interrupt the current, so its loss is not timed while they are sent, and line
    // events wait until dialling is over.
    port.tmr_100ms = 0;
    return;
  }
  report_line_events(port);

  if (begins_flash(port)) {
    release_line(port);
    timer_100ms.start(port);
    port.state = flashing;
    // loop_state_9 waits for this bit to go before it closes the loop again.
    port.hook_events.set(mp_request::break_running);
  } else if (is_supervised(port) && is_current_lost(port, has_loop_current(port))) {
    wait_rls_msg_LOOP(port);
    report_cleared(port);
  }
}

void loop_state_4(port_rec& port) {
  if (release_is_due(port)) wait_opp_hon_LOOP(port);
}

void loop_state_5(port_rec& port) {
  // The port becomes idle in two passes: the line is let go here, and loop_state_D ends the state
  // on the next.
  if (release_guard_over(port)) {
    porttb_allclr(port);
    release_line(port);
    port.state = clear_guard;
  } else if (in_country(Country::italy)) {
    // The last meter pulses of a call come after its release.
    while (take_line_event(port)) {
      if (parameters(port).charging == Charging::meter_pulses) METER_msg(port.hno);
    }
  }
}

void loop_state_6(port_rec& port) {
  // Tested before the loop is closed, because closing it on a ringing line would answer a caller.
  if (is_ringing(port)) {
    report_seizure(port, Outcome::line_busy);
    return withdraw_seizure(port);
  }
  close_loop(port);
  timer_100ms.start(port);
  port.state = loop_check;
}

void loop_state_7(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  if (has_loop_current(port)) {
    report_seizure(port, Outcome::done);
    // The test is over once current has flowed, so the call gets no path and goes on to wait for
    // its release.
    if (is_line_test(port)) return wait_rls_msg_LOOP(port);
    start_alone(port, timer_100ms);
    port.state = connecting;
  } else if (port.tmr_100ms > loop_wait) {
    report_seizure(port, Outcome::no_response);
    wait_rls_msg_LOOP(port);
  }
}

void loop_state_8(port_rec& port) {
  if (port.tmr_100ms <= connect_delay) return;
  start_alone(port, timer_100ms);
  port.state = talk;
  connect_path(port);
  // The reference is taken after the connect delay and before the watch is switched on, so the
  // start of the call is not read as a reversal.
  take_polarity_reference(port);
  port.trk_flags.set(trk_flag::watch_polarity);
}

// A flash that a reset has cut is no longer asked for. It leaves the loop open, and the supervision finds the
// call over.
void loop_state_9(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  if (!is_requested(port, mp_request::flash)) {
    port.state = talk;
    return;
  }
  if (is_requested(port, mp_request::break_running)) return;
  close_loop(port);
  timer_100ms.start(port);
  port.state = flash_end;
}

void loop_state_A(port_rec& port) {
  connect_path(port);
  // Time from the flash must not count towards the loss of current in the talk state.
  port.tmr_100ms = 0;
  finish_flash(port);
  port.state = talk;
}

void open_caller_id_window(port_rec& port) {
  port.tmr_100ms = 0;
  if (!is_behind_codec(port)) drive(port, Drive::listen);
  connect_path(port);
  start_alone(port, timer_50ms);
  // Started after start_alone, which would stop it. tmr_50ms measures the window, and the 1 s
  // timer runs beside it for the silence between rings.
  timer_1s.start(port);
  port.state = caller_id_window;
}

void close_caller_id_window(port_rec& port) {
  open_loop(port);
  disconnect_path(port);
  timer_1s.start(port);
  // Goes on to ringing and not back to first_ring, so a call gets one window.
  port.state = ringing;
}

void loop_state_B(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  resume(port, timer_50ms);
  if (may_be_ringing(port)) {
    // Held at zero while it rings, so the count is the length of the silence. After a British
    // reversal no ring has come yet, and the window can open at once.
    port.tmr_1s = 0;
  } else if (port.tmr_1s < parameters(port).ring_off_time &&
             port.trk_flags.has(trk_flag::caller_id_expected)) {
    open_caller_id_window(port);
  }
}

void loop_state_C(port_rec& port) {
  if (take_up_release(port)) return wait_opp_hon_LOOP(port);
  resume(port, timer_50ms);
  // An answer does not wait for the window to close.
  if (is_requested(port, mp_request::answer)) return answer(port);

  const bool rings = is_ringing(port);
  if (has_stopped_ringing(port, rings)) {
    disconnect_path(port);
    timer_1s.start(port);
    port.state = awaiting_release;
    report_abandoned(port);
  }
  if (rings || port.tmr_50ms > caller_id_time) close_caller_id_window(port);
}

void loop_state_D(port_rec& port) {
  // This state leaves on its first pass. A guard time other than 0 would need a timer here, so the
  // build stops if one is set.
  static_assert(CALL_CLR_GRD == 0, "no timer runs in this state");
  all_clear_LOOP(port);
}

void loop_state_F(port_rec& port) {
  if (in_country(Country::new_zealand)) {
    // An outgoing call ends at the first line event or after 6 seconds; an incoming one waits out
    // the time whatever the line does.
    if (port.tmr_1s >= new_zealand_release_time || (is_outgoing(port) && has_line_event(port)))
      END_state(port);
  } else if (has_line_event(port)) {
    // The exchange has confirmed the release, so a full guard follows. If the wait runs out
    // instead, the port ends without one: at a count of 181 in Sweden and 4 elsewhere.
    start_alone(port, timer_100ms);
    port.state = release_guard;
  } else if (port.tmr_1s > (in_country(Country::sweden) ? swedish_clear_back_wait : clear_back_wait)) {
    END_state(port);
  }
}

}  // namespace

constexpr StateTable loop_jump_table{
    {idle, loop_state_0},
    {ringing, loop_state_1},
    {answer_guard, loop_state_2},
    {talk, loop_state_3},
    {awaiting_release, loop_state_4},
    {release_guard, loop_state_5},
    {seizing, loop_state_6},
    {loop_check, loop_state_7},
    {connecting, loop_state_8},
    {flashing, loop_state_9},
    {flash_end, loop_state_A},
    {first_ring, loop_state_B},
    {caller_id_window, loop_state_C},
    {clear_guard, loop_state_D},
    {awaiting_clear_back, loop_state_F},
};

}  // namespace sp::trunk
