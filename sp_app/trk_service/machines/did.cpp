// DID trunks: the exchange closes the loop and dials the extension. The first variant continues as a tie
// line; the second takes incoming calls only, and lets the caller recall after our release.
#include "sp_app/trk_service/machines/call_steps.h"
#include "sp_app/trk_service/machines/e_and_m.h"
#include "sp_app/trk_service/signalling/pulse_counter.h"

namespace sp::trunk {
namespace {

// The idle state serves both variants, so the states that it leads to have the same number in each.
enum State : uint8_t {
  idle = idle_state,
  collecting = 1,
  // did_state_0 sets this number for either variant, so it must stay equal to the tie line's: the
  // first table runs enm_state_2 for it, the second did_state_2. The same holds for answering and
  // awaiting_idle.
  last_digits = tie::wink_delay,
  awaiting_answer = 3,
  answering = tie::collecting,
  talk = 10,
  awaiting_idle = tie::awaiting_idle,
  awaiting_release = tie::awaiting_release,
  ending = 13,
};

// In 100 ms ticks.
constexpr uint8_t inter_digit_time = 4;
constexpr uint8_t recall_time = 3;

bool has_loop(const port_rec& port) { return senses(port, sense::did_loop); }

// Clearing hook_events uses up the release, so that a later recall does not end at once. Outside
// Italy the answer relay stays operated until END_state drops it.
void wait_opp_hon_DID(port_rec& port) {
  disconnect_path(port);
  if (in_country(Country::italy)) operate(port, Relay::did_answer, false);
  resume(port, timer_100ms);
  port.tmr_100ms_b = 0;
  port.hook_events = {};
  port.state = awaiting_idle;
}

void wait_rls_msg_DID(port_rec& port) { tie::wait_rls_msg_ENM(port); }

void far_end_cleared(port_rec& port) {
  wait_rls_msg_DID(port);
  report_cleared(port);
}

// Dial pulses open this loop too, so loop_loss_time has to outlast the break of a pulse, or a
// digit would end the call.
void check_loop(port_rec& port) {
  if (is_lost(port, has_loop(port))) far_end_cleared(port);
}

void answer(port_rec& port, State next) {
  operate(port, Relay::did_answer, true);
  // The next state measures from the answer: did_state_2 its digit pause, did_state_4 its answer
  // delay.
  timer_100ms_b.start(port);
  port.state = next;
}

void withdraw_answer(port_rec& port) {
  operate(port, Relay::did_answer, false);
  start_alone(port, timer_100ms);
  port.state = ending;
}

// The seizure detector of the 10 ms thread marks the port busy.
void did_state_0(port_rec& port) {
  timer_50ms.start(port);
  if (take_up_release(port)) return wait_opp_hon_DID(port);
  if (!is_busy(port)) return;

  start_alone(port, timer_100ms);
  connect_path(port);
  switch (parameters(port).start_type) {
    case StartType::immediate: port.state = in_country(Country::italy) ? collecting : answering; break;
    case StartType::incoming_wink:
    case StartType::wink: port.state = last_digits; break;
    // With any other start type the call is not reported to the MP; the port goes straight to the
    // wait for the loop to open.
    default: return wait_opp_hon_DID(port);
  }
  report_call(port);
}

void did_state_1(port_rec& port) {
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_DID(port);
  // The request is not cleared here. After a plain answer did_state_3 finds it still set and
  // answers at once; after second_answer alone it waits there for the MP's answer.
  if (is_requested(port, mp_request::answer | mp_request::second_answer)) return answer(port, last_digits);
  report_digit(port);
  check_loop(port);
}

void did_state_2(port_rec& port) {
  resume(port, timer_100ms);
  resume(port, timer_100ms_b);
  // Each digit restarts this window of four ticks (400 ms). If it runs out while is_between_digits
  // is false, another window begins. A release is not looked at here; its request waits for the
  // next state.
  if (port.tmr_100ms_b < inter_digit_time) {
    if (report_digit(port)) port.tmr_100ms_b = 0;
    return check_loop(port);
  }
  if (is_between_digits(port)) port.state = awaiting_answer;
  port.tmr_100ms_b = 0;
}

void did_state_3(port_rec& port) {
  resume(port, timer_100ms);
  if (take_up_release(port)) return wait_opp_hon_DID(port);
  if (is_requested(port, mp_request::answer)) answer(port, answering);
  check_loop(port);
}

void did_state_4(port_rec& port) {
  resume(port, timer_100ms);
  resume(port, timer_100ms_b);
  // With a debounce of 2 the limit is 2 + 3, so talk begins when the timer reads 6 (600 ms). This
  // is tested before the loop, so talk wins if both fall in one pass.
  if (answer_delay_over(port, port.tmr_100ms_b)) {
    port.state = talk;
  } else if (!is_lost(port, has_loop(port))) {
    // Returns past the cancel below, which would stop the answer delay. A release asked for while
    // the loop holds is taken up in talk.
    return;
  } else if (take_up_release(port)) {
    disconnect_path(port);
    send_path_codes(port);
    withdraw_answer(port);
  } else {
    far_end_cleared(port);
  }
  cancel(port, timer_100ms_b);
}

void did_state_A(port_rec& port) {
  resume(port, timer_100ms);
  take_up_release(port) ? wait_opp_hon_DID(port) : check_loop(port);
}

void did_state_B(port_rec& port) {
  resume(port, timer_100ms);
  resume(port, timer_100ms_b);
  const bool held = has_loop(port);
  if (is_lost(port, held)) return END_state(port);

  // The recall time counts from the release or from the last gap in the loop, so the loop must
  // hold without a break until the timer reads 4. A gap shorter than the loop-loss time only
  // starts the count again.
  if (!held) {
    port.tmr_100ms_b = 0;
  } else if (port.tmr_100ms_b > recall_time) {
    RECALL_msg(port.hno, os::raw(port.port_kind));
    connect_path(port);
    // Requests left from the old call must not act on the recalled one, which collects no digits
    // and goes straight to the wait for an answer.
    port.hook_events = {};
    port.state = awaiting_answer;
  }
}

void did_state_C(port_rec& port) {
  resume(port, timer_1s);
  // Without a release from the MP the port goes on by itself when tmr_1s reads 4, so a release
  // that never comes cannot hold it for good.
  if (!release_is_due(port)) return;
  disconnect_path(port);
  withdraw_answer(port);
}

void did_state_D(port_rec& port) { END_state(port); }

}  // namespace

constexpr StateTable did_jump_table[2]{
    {
        {idle, did_state_0},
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
    },
    {
        {idle, did_state_0},
        {collecting, did_state_1},
        {last_digits, did_state_2},
        {awaiting_answer, did_state_3},
        {answering, did_state_4},
        {talk, did_state_A},
        {awaiting_idle, did_state_B},
        {awaiting_release, did_state_C},
        {ending, did_state_D},
    },
};

}  // namespace sp::trunk
