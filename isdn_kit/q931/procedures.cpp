#include "isdn_kit/q931/procedures.h"

#include <utility>

#include "brm_v/appl/init/server.h"
#include "isdn_kit/q931/elements.h"

namespace brm::q931 {
namespace {

using enum State;
using Type = MessageType;
using States = EnumSet<State>;

constexpr States unanswered_outgoing{initiated, overlap_sending, outgoing_proceeding, delivered};
constexpr States unanswered_incoming{present, overlap_receiving, incoming_proceeding, received};
constexpr States connected{active, hold_request, hold_indication, retrieve_request, retrieve_indication};
constexpr States clearing{disconnect_request, disconnect_indication, release_request};
constexpr States any_call = States::all_but(idle);
constexpr States before_clearing = States::all_but({idle, clearing});
constexpr States before_release = States::all_but({idle, release_request});

// Names the call's channel, which the terminal may not have been told yet.
void send_with_channel(Call& call, Type type) {
  constexpr uint8_t exclusive_channel = 0x88;
  MessageWriter message{call.reference, type};
  message.add(channel_id, std::array{os::low_byte(exclusive_channel | call.channel)});
  send(call, message);
}

// Every call that call control knows ends here, or with the loss of the link: with one confirmation.
void finish(Call& call, Cause cause) {
  indicate(call, NS_CLEAR_CO, cause);
  enter(call, idle);
}

// An offer to all terminals has no link of its own to be withdrawn on.
bool can_be_withdrawn(const Call& call) { return !call.offered_to_all || call.state != initiated; }

// `content` is a cause or call control's request. A terminal that was only offered the call is released
// without a DISCONNECT.
void begin_clearing(Call& call, const auto& content) {
  send(call, call.offered_to_all ? Type::release : Type::disconnect, content);
  enter(call, call.offered_to_all ? release_request : disconnect_request);
}

// Messages from the peer.

template <NsCode code>
void pass_up(Call& call, const Message& message) {
  indicate(call, code, message);
}

template <Type type, Cause cause>
void refuse(Call& call, const Message& /*message*/) {
  send(call, type, cause);
}

void ignore(Call& /*call*/, const Message& /*message*/) {}

void accept_setup(Call& call, const Message& setup) {
  if (!call.reference || !call.reference->is_toward_origin()) return;
  if (const auto fault = find_fault(setup, Ie::bearer)) return send(call, Type::release_complete, *fault);
  if (!open_incoming(call)) return send(call, Type::release_complete, Cause::no_channel);
  indicate(call, NS_CONN_IN, setup);
  enter(call, present);
}

// In-band tones may follow for as long as the caller cares to listen.
void accept_progress(Call& call, const Message& progress) {
  if (call.state == outgoing_proceeding) call.timer.stop();
  indicate(call, NS_PROGRESS_IN, progress);
}

void accept_digits(Call& call, const Message& information) {
  enter(call, overlap_receiving);
  if (read_field(information, Ie::sending_complete, 0)) call.timer.stop();
  indicate(call, NS_INFO_IN, information);
}

void accept_connect(Call& call, const Message& connect) {
  const bool network = call.access->is_network();
  if (!network) send(call, Type::connect_ack);
  indicate(call, NS_CONN_CO, connect);
  enter(call, network ? connect_indication : active);
}

void accept_facility(Call& call, const Message& facility) {
  if (!find_fault(facility, Ie::facility)) indicate(call, NS_FAC_IN, facility);
}

void answer_collision(Call& call, const Message& /*disconnect*/) { send(call, Type::release); }

bool takes_effect(Type answer) { return answer == Type::hold_ack || answer == Type::retrieve_ack; }

// An undoing that the peer carries out concerns call control no more than the undoing itself did. One that
// the peer refuses leaves the call as the late acknowledgement made it, and call control hears of that
// acknowledgement after all: a RETRIEVE REJECT keeps the call held, a HOLD REJECT keeps it retrieved.
void end_undoing(Call& call, Type answer) {
  call.undoing = false;
  if (!takes_effect(answer)) indicate(call, answer == Type::retrieve_reject ? NS_HOLD_CO : NS_RET_CO);
}

// Once the peer has done what was asked, an acknowledgement of an earlier request that timed out is one too
// many.
template <NsCode code>
void accept_answer(Call& call, const Message& answer) {
  if (takes_effect(answer.type)) call.overdue.reset();
  if (call.undoing) return end_undoing(call, answer.type);
  indicate(call, code, answer);
}

// The peer answers a HOLD or RETRIEVE after this end gave up on it. Call control was told that the request
// failed, so one that took effect is undone, and the peer ends as call control believes.
void take_late_answer(Call& call, const Message& answer) {
  const bool to_hold = answer.type == Type::hold_ack || answer.type == Type::hold_reject;
  if (call.overdue != (to_hold ? Type::hold : Type::retrieve)) return send_status(call, Cause::wrong_state);
  call.overdue.reset();
  if (call.undoing) return end_undoing(call, answer.type);
  if (!takes_effect(answer.type)) return;
  send(call, to_hold ? Type::retrieve : Type::hold);
  enter(call, to_hold ? retrieve_request : hold_request);
  call.undoing = true;
}

// The peer has parked the call after this end gave up on the suspension, and has forgotten its reference.
// Call control, which told the MP that the call stays, hears that it is over here.
void take_late_suspension(Call& call, const Message& answer) {
  if (call.overdue != Type::suspend) return send_status(call, Cause::wrong_state);
  call.overdue.reset();
  if (answer.type == Type::suspend_ack) finish(call, Cause::timer_expiry);
}

void accept_release(Call& call, const Message& release) {
  send(call, Type::release_complete);
  indicate(call, NS_CLEAR_CO, release);
}

void answer_enquiry(Call& call, const Message& /*enquiry*/) {
  send_status(call, Cause::status_enquiry_answer);
}

// The terminal's own states from its SETUP up to the answer: call initiated, overlap sending, outgoing call
// proceeding, call delivered.
bool awaits_answer(uint8_t peer_state) { return peer_state >= 1 && peer_state <= 4; }

// Disagreements about whether the call exists are acted on, and a terminal that still waits for the answer
// that this end has sent gets the CONNECT again: a reset of the link may have lost it, while call control
// has the call active.
void accept_status(Call& call, const Message& status) {
  const auto peer_state = ElementWalk{status}.find(call_state_id);
  if (!peer_state || peer_state->empty()) return;
  const uint8_t peer = (*peer_state)[0] & 0x3F;
  if (call.state == idle && peer != 0) send(call, Type::release_complete, Cause::wrong_state);
  if (call.state != idle && peer == 0) finish(call, Cause::temporary_failure);
  if (call.access->is_network() && call.state == active && awaits_answer(peer)) {
    send_with_channel(call, Type::connect);
  }
}

constexpr Transition<State, Type, void(Call&, const Message&)> messages[] = {
    {idle, Type::setup, accept_setup},
    {any_call, Type::setup, ignore},
    {initiated, Type::setup_ack, pass_up<NS_SETUP_ACK_IN>, overlap_sending},
    {{initiated, overlap_sending}, Type::call_proceeding, pass_up<NS_CALL_PROC_IN>, outgoing_proceeding},
    {{initiated, overlap_sending, outgoing_proceeding}, Type::alerting, pass_up<NS_ALERT_IN>, delivered},
    {unanswered_outgoing, Type::progress, accept_progress},
    {unanswered_outgoing, Type::connect, accept_connect},
    {connect_request, Type::connect_ack, pass_up<NS_CONN_CO>, active},
    {connected, Type::connect_ack, ignore},

    {overlap_receiving, Type::information, accept_digits},
    {before_release, Type::information, pass_up<NS_INFO_IN>},
    {before_clearing, Type::user_information, pass_up<NS_USER_INFO_IN>},
    {before_clearing, Type::notify, pass_up<NS_NOTIFY_IN>},
    {before_release, Type::facility, accept_facility},

    {active, Type::hold, pass_up<NS_HOLD_IN>, hold_indication},
    {before_clearing, Type::hold, refuse<Type::hold_reject, Cause::wrong_state>},
    {hold_request, Type::hold_ack, accept_answer<NS_HOLD_CO>, active},
    {hold_request, Type::hold_reject, accept_answer<NS_HOLD_CO>, active},
    {active, Type::hold_ack, take_late_answer},
    {active, Type::hold_reject, take_late_answer},
    {active, Type::retrieve, pass_up<NS_RET_IN>, retrieve_indication},
    {before_clearing, Type::retrieve, refuse<Type::retrieve_reject, Cause::wrong_state>},
    {retrieve_request, Type::retrieve_ack, accept_answer<NS_RET_CO>, active},
    {retrieve_request, Type::retrieve_reject, accept_answer<NS_RET_CO>, active},
    {active, Type::retrieve_ack, take_late_answer},
    {active, Type::retrieve_reject, take_late_answer},

    // Call control can ask for a call to be parked, but has no means to park one for a terminal.
    {connected, Type::suspend, refuse<Type::suspend_reject, Cause::not_implemented>},
    {idle, Type::resume, refuse<Type::resume_reject, Cause::not_implemented>},
    {suspend_request, Type::suspend_ack, pass_up<NS_SUSPEND_CO>, idle},
    {suspend_request, Type::suspend_reject, pass_up<NS_SUSPEND_CO>, active},
    {connected, Type::suspend_ack, take_late_suspension},
    {connected, Type::suspend_reject, take_late_suspension},
    {resume_request, Type::resume_ack, pass_up<NS_RESUME_CO>, active},
    {resume_request, Type::resume_reject, pass_up<NS_RESUME_CO>, idle},

    {before_clearing, Type::disconnect, pass_up<NS_CLEAR_IN>, disconnect_indication},
    {disconnect_request, Type::disconnect, answer_collision, release_request},
    {clearing, Type::disconnect, ignore},
    {before_release, Type::release, accept_release, idle},
    {release_request, Type::release, pass_up<NS_CLEAR_CO>, idle},
    {any_call, Type::release_complete, pass_up<NS_CLEAR_CO>, idle},
    {idle, Type::release_complete, ignore},

    {States::all(), Type::status_enquiry, answer_enquiry},
    {States::all(), Type::status, accept_status},
};

// A SETUP is refused in its own way, and a clearing message is obeyed whatever it holds.
std::optional<Cause> fault_in(const Message& message) {
  switch (message.type) {
    case Type::setup:
    case Type::disconnect:
    case Type::release:
    case Type::release_complete:
    case Type::status: return {};
    case Type::progress: return find_fault(message, Ie::progress);
    case Type::notify: return find_fault(message, Ie::notification);
    case Type::user_information: return find_fault(message, Ie::user_user);
    default: return find_fault(message, {});
  }
}

bool is_known(Type type) {
  for (const auto& row : messages) {
    if (row.event == type) return true;
  }
  return false;
}

// Requests of call control.

template <Type type>
void pass_down(Call& call, const NsReader& request) {
  send(call, type, request);
}

template <NsCode code>
void refuse(Call& call, const NsReader& /*request*/) {
  indicate(call, code, Cause::wrong_state);
}

void drop(Call& /*call*/, const NsReader& /*request*/) {}

// A new HOLD or RETRIEVE overtakes an undoing. A request of its kind that timed out may still be
// acknowledged, before the answer to this one or after it.
template <Type type>
void ask_peer(Call& call, const NsReader& request) {
  if (call.overdue != type) call.overdue.reset();
  call.undoing = false;
  send(call, type, request);
}

void request_setup(Call& call, const NsReader& request) {
  if (!open_outgoing(call)) return finish(call, Cause::no_channel);
  call.offered_to_all = call.access->broadcasts();
  send(call, Type::setup, request);
  enter(call, initiated);
}

// Call control has forgotten the call that had this id, so it must not hear of it again.
void replace_call(Call& call, const NsReader& request) {
  if (can_be_withdrawn(call)) send(call, Type::release_complete, Cause::temporary_failure);
  enter(call, idle);
  on_request(call_with_id(*call.access, call.conn_id), request);
}

void request_connect(Call& call, const NsReader& request) {
  send(call, Type::connect, request);
  enter(call, call.access->is_network() ? active : connect_request);
}

void request_resume(Call& call, const NsReader& request) {
  if (call.access->is_network()) return indicate(call, NS_RESUME_CO, Cause::not_implemented);
  if (!open_outgoing(call)) return indicate(call, NS_RESUME_CO, Cause::no_channel);
  send(call, Type::resume, request);
  enter(call, resume_request);
}

void request_suspend(Call& call, const NsReader& request) {
  if (call.access->is_network()) return indicate(call, NS_SUSPEND_CO, Cause::not_implemented);
  send(call, Type::suspend, request);
  enter(call, suspend_request);
}

void answer_hold(Call& call, const NsReader& answer) {
  send(call, answer.has(Ie::cause) ? Type::hold_reject : Type::hold_ack, answer);
}

// Call control keeps a held call on its channel, and leaves it to this layer to say which that is.
void answer_retrieve(Call& call, const NsReader& answer) {
  if (answer.has(Ie::cause)) return send(call, Type::retrieve_reject, answer);
  send_with_channel(call, Type::retrieve_ack);
}

void refuse_facility(Call& call, const NsReader& request) {
  indicate_error(call, NsError::facility_refused, request.code());
}

// Without a call the components travel under the dummy reference. They are not looked into, so "done" means
// sent; it is withheld where call control would take it for the answer to its hold or retrieve. An undoing is
// no request of call control's.
void request_facility(Call& call, const NsReader& request) {
  MessageWriter message{call.reference, Type::facility};
  if (!request.has(Ie::facility) || !encode_elements(request, IeSet::all(), message)) {
    return refuse_facility(call, request);
  }
  send(call, message);
  const bool awaits_answer = States{hold_request, retrieve_request}.has(call.state) && !call.undoing;
  if (call.state != idle && !awaits_answer) indicate(call, NS_FAC_DONE);
}

void refuse_registration(Call& call, const NsReader& request) {
  indicate_error(call, NsError::link_lost, request.code());
}

void confirm_clearing(Call& call, const NsReader& request) {
  finish(call, cause_of(request).value_or(call.cause));
}

void reject_call(Call& call, const NsReader& request) {
  send(call, Type::release_complete, request);
  confirm_clearing(call, request);
}

void request_clearing(Call& call, const NsReader& request) {
  if (!can_be_withdrawn(call)) return confirm_clearing(call, request);
  begin_clearing(call, request);
}

void acknowledge_restart(Call& call, const NsReader& answer) {
  call.reference = CallReference{}.reversed();
  send(call, Type::restart_ack, answer);
}

// A request without a row is ignored: an error would make call control step the call back, or even free it.
constexpr Transition<State, NsCode, void(Call&, const NsReader&)> requests[] = {
    {idle, NS_CONN_RQ, request_setup},
    {any_call, NS_CONN_RQ, replace_call},
    {present, NS_SETUP_ACK_RQ, pass_down<Type::setup_ack>, overlap_receiving},
    {{present, overlap_receiving}, NS_CALL_PROC_RQ, pass_down<Type::call_proceeding>, incoming_proceeding},
    {{present, overlap_receiving, incoming_proceeding}, NS_ALERT_RQ, pass_down<Type::alerting>, received},
    {unanswered_incoming, NS_PROGRESS_RQ, pass_down<Type::progress>},
    {unanswered_incoming, NS_CONN_RS, request_connect},
    {connect_indication, NS_CONN_RS, pass_down<Type::connect_ack>, active},

    {overlap_sending, NS_INFO_RQ, pass_down<Type::information>, overlap_sending},
    {States::all_but({idle, initiated, release_request}), NS_INFO_RQ, pass_down<Type::information>},
    {before_clearing, NS_USER_INFO_RQ, pass_down<Type::user_information>},
    {States::all_but({idle, initiated, clearing}), NS_NOTIFY_RQ, pass_down<Type::notify>},
    {{initiated, release_request}, NS_FAC_RQ, refuse_facility},
    {States::all(), NS_FAC_RQ, request_facility},
    {idle, NS_REG_RQ, refuse_registration},

    {active, NS_HOLD_RQ, ask_peer<Type::hold>, hold_request},
    {before_clearing, NS_HOLD_RQ, refuse<NS_HOLD_CO>},
    {hold_indication, NS_HOLD_RS, answer_hold, active},
    {active, NS_RET_RQ, ask_peer<Type::retrieve>, retrieve_request},
    {before_clearing, NS_RET_RQ, refuse<NS_RET_CO>},
    {retrieve_indication, NS_RET_RS, answer_retrieve, active},

    {active, NS_SUSPEND_RQ, request_suspend},
    {before_clearing, NS_SUSPEND_RQ, refuse<NS_SUSPEND_CO>},
    {idle, NS_RESUME_RQ, request_resume},
    {any_call, NS_RESUME_RQ, replace_call},

    {idle, NS_CLEAR_RQ, confirm_clearing},
    {idle, NS_CLEAR_RS, confirm_clearing},
    {present, NS_CLEAR_RQ, reject_call},
    {before_clearing, NS_CLEAR_RQ, request_clearing},
    {disconnect_indication, NS_CLEAR_RQ, pass_down<Type::release>, release_request},
    {disconnect_indication, NS_CLEAR_RS, pass_down<Type::release>, release_request},

    {any_call, NS_DROP_RQ, drop, idle},
    {idle, NS_RESTART_RS, acknowledge_restart},
};

// Timers and the link.

bool repeat_once(Call& call) {
  if (!call.repetition) return false;
  o_send_message(call.repetition.take());
  enter(call, call.state);
  return true;
}

void abandon(Call& call) {
  if (can_be_withdrawn(call)) send(call, Type::release_complete, Cause::timer_expiry);
  const bool terminal_is_silent = call.access->is_network() && call.state == initiated;
  finish(call, terminal_is_silent ? Cause::no_user_responding : Cause::timer_expiry);
}

void repeat_setup(Call& call) {
  if (!repeat_once(call)) abandon(call);
}

void repeat_release(Call& call) {
  if (!repeat_once(call)) finish(call, call.cause);
}

// Call control hears of it at once, as if the peer had cleared; a silent peer can take long to get rid of.
template <Cause cause>
void give_up(Call& call) {
  indicate(call, NS_CLEAR_IN, cause);
  begin_clearing(call, cause);
}

template <NsCode code>
void report_timeout(Call& call) {
  indicate(call, code, Cause::timer_expiry);
}

void stop_suspending(Call& call) {
  report_timeout<NS_SUSPEND_CO>(call);
  call.overdue = Type::suspend;
}

// The peer may still answer, and is then put right.
template <NsCode code, Type request>
void stop_waiting(Call& call) {
  if (!call.undoing) report_timeout<code>(call);
  call.overdue = request;
}

void force_release(Call& call) { send(call, Type::release, call.cause); }
void check_with_peer(Call& call) { send(call, Type::status_enquiry); }
void end_clearing(Call& call) { finish(call, call.cause); }

// An offer to all terminals needs no link: the terminal that answers brings its own.
void lose_call(Call& call) {
  if (!can_be_withdrawn(call)) return;
  indicate_error(call, NsError::link_lost, 0);
  enter(call, idle);
}

enum class Event : uint8_t { timeout, link_reset, link_lost };

constexpr Transition<State, Event, void(Call&)> events[] = {
    {initiated, Event::timeout, repeat_setup},
    {{present, resume_request}, Event::timeout, abandon},
    {overlap_receiving, Event::timeout, give_up<Cause::incomplete_number>},
    {delivered, Event::timeout, give_up<Cause::no_answer>},
    {{overlap_sending, outgoing_proceeding}, Event::timeout, give_up<Cause::timer_expiry>},
    {{connect_request, connect_indication}, Event::timeout, give_up<Cause::timer_expiry>},
    {hold_request, Event::timeout, stop_waiting<NS_HOLD_CO, Type::hold>, active},
    {retrieve_request, Event::timeout, stop_waiting<NS_RET_CO, Type::retrieve>, active},
    {suspend_request, Event::timeout, stop_suspending, active},
    {disconnect_request, Event::timeout, force_release, release_request},
    {release_request, Event::timeout, repeat_release},

    {{connected, incoming_proceeding, received}, Event::link_reset, check_with_peer},
    {clearing, Event::link_lost, end_clearing},
    {before_clearing, Event::link_lost, lose_call},
};

void run(const auto* row, Call& call, const auto&... input) {
  if (row == nullptr) return;
  row->action(call, input...);
  if (row->next) enter(call, *row->next);
}

}  // namespace

void on_message(Call& call, const Message& message) {
  const auto* const row = find_transition(messages, call.state, message.type);
  if (row == nullptr && call.state == idle) {
    send(call, Type::release_complete, Cause::invalid_call_reference);
  } else if (row == nullptr) {
    send_status(call, is_known(message.type) ? Cause::wrong_state : Cause::unknown_message);
  } else if (const auto fault = fault_in(message)) {
    send_status(call, *fault);
  } else {
    run(row, call, message);
  }
}

void on_request(Call& call, const NsReader& request) {
  run(find_transition(requests, call.state, request.code()), call, request);
}

void on_timeout(Call& call) { run(find_transition(events, call.state, Event::timeout), call); }
void on_link_reset(Call& call) { run(find_transition(events, call.state, Event::link_reset), call); }
void on_link_lost(Call& call) { run(find_transition(events, call.state, Event::link_lost), call); }

}  // namespace brm::q931
