// E&M tie lines: the far end signals on the E lead, and we on the M lead. A flash is a release followed by
// a new seizure.
#include "sp_app/trk_service/machines/e_and_m.h"

#include "sp_app/trk_service/machines/call_steps.h"

namespace sp::trunk {
namespace tie {
namespace {

// In 100 ms ticks.
constexpr uint8_t time_before_wink = 2;
// The handlers compare with <= and >, so a limit has to be exceeded: dialling may begin when
// tmr_100ms reads 11, and a start signal is given up at 51.
constexpr uint8_t time_before_dialling = 10;
constexpr uint8_t start_signal_wait = 50;

// In 50 ms ticks.
constexpr uint8_t shortest_wink = 2;
constexpr uint8_t wink_tolerance = 5;

bool is_did(const port_rec& port) { return port.port_kind == CardType::did; }

// seizure_signal picks what to sense for the port, so the handlers can treat DID circuits and E&M
// lines alike.
bool is_far_end_active(const port_rec& port) { return senses(port, seizure_signal(port)); }

// On an unsupervised line the far end's signal says nothing about the call: enm_state_A takes the
// line as held, and signal_answer sends nothing.
bool is_supervised(const port_rec& port) { return parameters(port).start_type != StartType::unsupervised; }

// A DID circuit has no M lead.
void drive_m_lead(port_rec& port, Drive value) {
  if (!is_did(port)) drive(port, value);
}

void release_line(port_rec& port) {
  disconnect_path(port);
  drive_m_lead(port, Drive::idle);
}

void wait_opp_hon_ENM(port_rec& port) {
  release_line(port);
  // A flash comes back to talk without passing END_state. A flag left set would make enm_state_A
  // connect the path a second time.
  port.trk_flags.clear(trk_flag::path_dropped);
  resume(port, timer_100ms);
  port.state = awaiting_idle;
}

// For a far end that has already gone, or a release that is due: the wait for an idle line in
// enm_state_B is skipped and the guard is measured in full from here.
void begin_release_guard(port_rec& port) {
  release_line(port);
  start_alone(port, timer_100ms);
  port.state = release_guard;
}

// Cuts the path but leaves the M lead as it is. The lead goes idle in begin_release_guard, once
// enm_state_C finds the release due.
void far_end_cleared(port_rec& port) {
  wait_rls_msg_ENM(port);
  report_cleared(port);
}

void seizure_failed(port_rec& port) {
  report_seizure_or_flash(port, Outcome::no_response);
  wait_rls_msg_ENM(port);
}

// A flash that a reset has cut is over, and the MP hears of no flash. On E&M it has released the M lead, and
// its new seizure would be a call that the MP has not made, so the call ends there, as when the far end
// clears. A DID circuit has no M lead: its flash has only taken the path, which the call gets back.
bool drops_cut_flash(port_rec& port) {
  // True means that the next state is already set, so the caller has to return at once.
  if (!take_cut_flash(port)) return false;
  if (is_did(port)) {
    connect_path(port);
    port.state = talk;
  } else {
    release_line(port);
    far_end_cleared(port);
  }
  return true;
}

void seizure_succeeded(port_rec& port, State next) {
  // Without this, time spent waiting for a wink would pass for a lasting answer. With 30 ticks on
  // the count and a debounce of 5, enm_state_9 would report an answer on its first active pass.
  port.tmr_100ms = 0;
  connect_path(port);
  report_seizure_or_flash(port, Outcome::done);
  if (is_line_test(port)) return wait_rls_msg_ENM(port);
  port.state = next;
}

// Also used to try again after a pulse of the wrong length. It leaves tmr_100ms alone, so new
// attempts do not stretch start_signal_wait.
void listen_for_wink(port_rec& port) {
  port.wink_count = 0;
  port.line_flags.set(line_flag::await_wink);
}

void signal_answer(port_rec& port) {
  if (is_did(port)) {
    operate(port, Relay::did_answer, true);
  } else if (port.port_kind != CardType::em4_plain && is_supervised(port)) {
    drive(port, Drive::tie_answer);
  }
}

// A release comes first, and the flash is then not even looked at. Both lead to awaiting_idle,
// where enm_state_B tells them apart by the flash request.
bool must_drop_line(port_rec& port) { return take_up_release(port) || begins_flash(port); }

// The 20 ms scan takes a line of the three-trunk card before the idle state believes in the seizure.
void drop_short_seizure(port_rec& port) {
  // Called with the far end inactive, so a seizure whose detection time is still running is not
  // undone.
  if (port.port_kind != CardType::em3 || !is_busy(port)) return;
  drive(port, Drive::idle);
  port.tmr_20ms = 0;
  port.line_flags.clear(line_flag::count_pulses);
  port.port_flags.clear(port_flag::busy);
}

void enm_state_0(port_rec& port) {
  resume(port, timer_50ms);
  if (take_up_release(port)) return wait_opp_hon_ENM(port);
  const bool active = is_far_end_active(port);
  if (!active) drop_short_seizure(port);
  if (!has_lasted(port, active, parameters(port).detection_time)) return;

  port.port_flags.set(port_flag::busy);
  start_alone(port, timer_100ms);
  connect_path(port);
  switch (parameters(port).start_type) {
    // Here the M lead is itself the start signal. After that the call goes on as with an immediate
    // start.
    case StartType::e_lead: drive(port, Drive::closed); [[fallthrough]];
    case StartType::immediate:
    case StartType::unsupervised:
      start_counting_pulses(port);
      port.state = collecting;
      break;
    case StartType::incoming_wink:
    // Pulses are not counted yet; enm_state_2 turns that on together with the wink.
    case StartType::wink: port.state = wink_delay; break;
    // An unknown start type drops the line, and the return skips report_call, so the MP hears of
    // no call.
    default: return wait_opp_hon_ENM(port);
  }
  report_call(port);
}

void enm_state_E(port_rec& port) {
  resume(port, timer_50ms);
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_ENM(port);
  if (drops_cut_flash(port)) return;
  // The time limit is tested before the signal, so an E lead that comes at tick 51 is too late.
  if (port.tmr_100ms > start_signal_wait) return seizure_failed(port);
  if (!has_lasted(port, is_far_end_active(port), parameters(port).detection_time)) return;
  start_alone(port, timer_100ms);
  seizure_succeeded(port, talk);
}

}  // namespace

void wait_rls_msg_ENM(port_rec& port) {
  disconnect_path(port);
  // start_alone has to come before resume, or it would stop the 100 ms timer, whose count is meant
  // to go on.
  start_alone(port, timer_1s);
  resume(port, timer_100ms);
  port.state = awaiting_release;
}

void enm_state_2(port_rec& port) {
  resume(port, timer_100ms);
  if (port.tmr_100ms <= time_before_wink) return;
  // The length is in place before the flag asks for the wink, so the flag does not stand beside an
  // old count.
  port.wink_count = parameters(port).wink_length;
  port.line_flags.set(line_flag::send_wink);
  start_counting_pulses(port);
  port.state = sending_wink;
}

void enm_state_3(port_rec& port) {
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_ENM(port);
  const bool active = is_far_end_active(port);
  if (is_lost(port, active)) return far_end_cleared(port);
  // Both are needed: the wink has been sent, and the far end still holds the line. If it is
  // inactive but not yet lost, the state waits.
  if (active && !port.line_flags.has(line_flag::send_wink)) port.state = collecting;
}

void enm_state_4(port_rec& port) {
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_ENM(port);
  if (is_requested(port, mp_request::answer)) {
    signal_answer(port);
    timer_100ms_b.start(port);
    port.state = answering;
    return;
  }
  report_digit(port);
  if (is_lost(port, is_far_end_active(port))) far_end_cleared(port);
}

void enm_state_5(port_rec& port) {
  resume(port, timer_100ms);
  resume(port, timer_100ms_b);
  const bool with_break = port.trk_flags.has(trk_flag::answer_with_break);

  // An answer with a break goes to talk while the M lead is idle. tmr_100ms_b is therefore
  // restarted, not cancelled, and enm_state_A closes the lead again when the break is over.
  if (with_break && port.tmr_100ms_b > answer_before_break) {
    drive_m_lead(port, Drive::idle);
    timer_100ms_b.start(port);
    port.state = talk;
  } else if (!with_break && answer_delay_over(port, port.tmr_100ms_b)) {
    cancel(port, timer_100ms_b);
    connect_channel(port);
    port.state = talk;
  } else if (is_lost(port, is_far_end_active(port))) {
    take_up_release(port) ? begin_release_guard(port) : far_end_cleared(port);
    cancel(port, timer_100ms_b);
  }
}

void enm_state_6(port_rec& port) {
  if (drops_cut_flash(port)) return;
  // The far end has seized the line first. We withdraw before touching the M lead.
  if (is_far_end_active(port)) {
    report_seizure_or_flash(port, Outcome::line_busy);
    return withdraw_seizure(port);
  }
  is_did(port) ? operate(port, Relay::did_answer, true) : drive(port, Drive::closed);
  timer_100ms.start(port);

  switch (parameters(port).start_type) {
    case StartType::immediate:
    // An incoming_wink line winks for calls that come in; for ours it needs a delay before
    // dialling and no start signal.
    case StartType::incoming_wink: return seizure_succeeded(port, dial_delay);
    case StartType::unsupervised: return seizure_succeeded(port, talk);
    case StartType::wink:
      listen_for_wink(port);
      port.state = awaiting_wink;
      return;
    case StartType::e_lead:
      timer_50ms.start(port);
      port.state = awaiting_e_lead;
      return;
    default: return seizure_failed(port);
  }
}

void enm_state_7(port_rec& port) {
  resume(port, timer_100ms);
  if (port.tmr_100ms <= time_before_dialling) return;
  cancel(port, timer_100ms);
  port.state = awaiting_answer;
}

void enm_state_8(port_rec& port) {
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_ENM(port);
  if (drops_cut_flash(port)) return;
  if (port.tmr_100ms > start_signal_wait) return seizure_failed(port);
  if (port.line_flags.has(line_flag::await_wink)) return;

  // With a wink_length of 4, counts from 2 to 9 pass, which is 100 to 450 ms. Anything else starts
  // the listening again until the time limit.
  const bool is_wink =
      port.wink_count >= shortest_wink && port.wink_count <= parameters(port).wink_length + wink_tolerance;
  is_wink ? seizure_succeeded(port, awaiting_answer) : listen_for_wink(port);
}

void enm_state_9(port_rec& port) {
  resume(port, timer_100ms);
  if (must_drop_line(port)) return wait_opp_hon_ENM(port);
  if (!is_far_end_active(port)) {
    // The signal has to stay without a gap: any inactive pass starts the count again. With a
    // debounce of 3 the answer is taken when the count reads 4.
    port.tmr_100ms = 0;
  } else if (port.tmr_100ms > parameters(port).debounce) {
    port.state = talk;
    pola_msg(port.hno);
    drive_m_lead(port, Drive::tie_answer);
  }
}

void enm_state_A(port_rec& port) {
  resume(port, timer_100ms);
  resume(port, timer_100ms_b);
  // The time is tested first, so the flag is taken only when the break is over.
  if (port.tmr_100ms_b > break_after_answer && port.trk_flags.take(trk_flag::answer_with_break)) {
    drive_m_lead(port, Drive::closed);
    port.tmr_100ms_b = 0;
  }
  if (must_drop_line(port)) return wait_opp_hon_ENM(port);
  if (port.line_flags.has(line_flag::count_pulses)) report_digit(port);
  // During the break the far end is not supervised, so its reaction to our idle lead cannot end
  // the call.
  if (port.trk_flags.has(trk_flag::answer_with_break)) return;

  const bool held = is_far_end_active(port) || !is_supervised(port);
  // The path goes as soon as the signal does, while the call ends only when is_lost agrees. If the
  // signal returns before that, path_dropped brings the path back once and not on each pass.
  if (!held) {
    disconnect_path(port);
    port.trk_flags.set(trk_flag::path_dropped);
  } else if (port.trk_flags.take(trk_flag::path_dropped)) {
    connect_path(port);
  }
  if (is_lost(port, held)) far_end_cleared(port);
}

void enm_state_B(port_rec& port) {
  if (drops_cut_flash(port)) return;
  resume(port, timer_100ms);
  if (!is_lost(port, is_far_end_active(port))) return;

  // A seizure that waits for a start signal would be released before it could end the flash.
  if (is_one_of(parameters(port).start_type, StartType::wink, StartType::e_lead) && take_up_release(port)) {
    port.hook_events.clear(mp_request::flash);
  }
  // With the far end idle the line is free at once, without a guard. A flash goes on to seizing
  // instead, which makes its new seizure.
  if (!is_requested(port, mp_request::flash)) return END_state(port);
  port.state = seizing;
}

void enm_state_C(port_rec& port) {
  resume(port, timer_1s);
  if (release_is_due(port)) begin_release_guard(port);
}

void enm_state_D(port_rec& port) {
  resume(port, timer_100ms);
  if (release_guard_over(port)) END_state(port);
}

}  // namespace tie

// No state has the value 1, so it has no row. enm_state_0 and enm_state_E are not declared in
// e_and_m.h, so another table cannot take them from there.
constexpr StateTable enm_jump_table{
    {tie::idle, tie::enm_state_0},
    {tie::wink_delay, tie::enm_state_2},
    {tie::sending_wink, tie::enm_state_3},
    {tie::collecting, tie::enm_state_4},
    {tie::answering, tie::enm_state_5},
    {tie::seizing, tie::enm_state_6},
    {tie::dial_delay, tie::enm_state_7},
    {tie::awaiting_wink, tie::enm_state_8},
    {tie::awaiting_answer, tie::enm_state_9},
    {tie::talk, tie::enm_state_A},
    {tie::awaiting_idle, tie::enm_state_B},
    {tie::awaiting_release, tie::enm_state_C},
    {tie::release_guard, tie::enm_state_D},
    {tie::awaiting_e_lead, tie::enm_state_E},
};

}  // namespace sp::trunk
