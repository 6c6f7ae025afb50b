/*
 * Carries supplementary-service requests between the user and the network, and keeps the call
 * waiting until an answer comes. A request that could be sent puts the call in facility_pending
 * with its code in pending_facility; the network's result is then applied to the call and channel
 * records, confirmed to the user, and the previous state restored. Keypad requests share that
 * state and field, but a running display_wait marks them, and they end by a display or a timeout
 * without a confirmation. Diversion is either registered in the network through a call record, or
 * kept in the access itself without a call.
 */
#include "brm_v/appl/cc/call/facilities.h"

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/clearing.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/from_user.h"
#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

using acu::Facility;

// The network answers a hold or retrieve asked for by keypad with a display, or not at all.
constexpr uint32_t display_answer_ms = 10000;

// Three separators stand before the display's text, and two bytes behind it.
constexpr size_t display_texts = Facility::texts + 3;
constexpr size_t size_without_texts = display_texts + 2;

FacilityCode requested_code(const Job& job) { return FacilityCode{job.acu[Facility::code]}; }
Action requested_action(const Job& job) { return Action{job.acu[Facility::action]}; }

// Writes the outcome over the request's own bytes and sends that same message back as the
// confirmation. What else the user put in it stays as it is, unless the caller has changed it
// before.
void return_request(Job& job, Action outcome, Cause cause) {
  FieldWriter request{job.received->area()};
  request.put(Facility::action, os::raw(outcome));
  request.put(Facility::cause, os::raw(cause));
  cc_retransmit_to_user(job, ACU_FACILITY_CO);
}

// The cause alone decides the action: Cause::none gives done, any other value refused. The caller
// chooses the size, since a diversion's confirmation ends before the texts while a call's leaves
// room for the separators of a display.
UserPrimitive verdict_on(FacilityCode code, Cause cause, size_t size) {
  UserPrimitive confirmation{size};
  confirmation.put(Facility::action, cause == Cause::none ? Action::done : Action::refused);
  confirmation.put(Facility::code, code);
  confirmation.put(Facility::cause, cause);
  return confirmation;
}

void send_components(Job& job, AcuCode code, Action action) {
  UserPrimitive primitive{size_without_texts};
  primitive.put(Facility::action, action);
  primitive.put(Facility::code, FacilityCode::transparent);
  primitive.cc_store_ext_data_in_acu_prim(job, {.facility = cc_read_ext_facility_from_ns(job)});
  cc_snd_to_user(job, code, primitive);
}

bool has_active_call(cc_na_rec& access, uint8_t number) {
  const cc_b_chan_rec* const channel = access.channel(number);
  return channel != nullptr && channel->active != nullptr;
}

// Checks a request against what the call is doing, before the network is asked and again when an
// acknowledgement comes late. A hold needs a call that is not held, a retrieve or alternate one
// that is, and a transfer also another call active on the held call's first channel. Codes without
// a case, register_diversion among them, are refused here.
bool is_possible(const Job& job, FacilityCode code) {
  const cc_call_rec& call = *job.call;
  switch (code) {
    case FacilityCode::hold: return !call.held;
    case FacilityCode::retrieve:
    case FacilityCode::alternate: return call.held;
    case FacilityCode::transfer: return call.held && has_active_call(*job.access, call.channels.first());
    case FacilityCode::three_party: return true;
    default: return false;
  }
}

// Releases a timer left from an earlier keypad request, because a running display_wait is how the
// rest of the code tells a keypad wait from one that the MP asked for. A keypad request therefore
// has to allocate its timer after this call, not before.
void await(cc_call_rec& call, FacilityCode code) {
  call.display_wait.release();
  call.pending_facility = code;
  call.cc_set_state(CallState::facility_pending);
}

// Does nothing once the call has left facility_pending, so a confirmation sent outside the wait
// does not throw the call back to an older state. In that case pending_facility is left alone too.
void end_wait(Job& job) {
  if (job.call->state != CallState::facility_pending) return;
  job.call->display_wait.release();
  job.call->pending_facility = FacilityCode::none;
  cc_retrieve_previous_state(job);
}

// The network may give the call another channel than the one on which it was held.
bool retrieve(Job& job) {
  cc_read_chan_id_from_ns(job);
  // Channel 0 means that the network named none, and the call is made active on the channel it
  // has. If a named channel cannot be allocated, the return comes before make_active, and the
  // caller reports the channel as unavailable.
  if (job.channels.first() != 0) {
    job.call->channels.exclusive = false;
    if (!cc_alloc_b_chan_if_allowed(job)) return false;
    switch_and_start(*job.access, *job.call);
  }
  make_active(*job.access, *job.call);
  return true;
}

// Brings the local records in line with what the network has acknowledged. Retrieve and
// three_party can fail, for want of a channel; the other codes return true, and a transfer changes
// nothing here.
bool carry_out(Job& job, FacilityCode code) {
  cc_na_rec& access = *job.access;
  cc_call_rec& call = *job.call;
  if (code == FacilityCode::retrieve || code == FacilityCode::three_party) return retrieve(job);
  if (code == FacilityCode::hold) cc_call_hold_set(access, call);
  // An alternate swaps this held call with the one active on its channel. With no active call
  // there, nothing is swapped.
  if (code == FacilityCode::alternate && has_active_call(access, call.channels.first()))
    make_active(access, call);
  return true;
}

bool manage_diversion(Job& job) {
  Diversion& diversion = job.access->diversion;
  switch (requested_action(job)) {
    case Action::activate: {
      const Address target = read_address(job, Facility::called_address);
      // An activation without a number reuses the last one, which a cancel leaves in place because
      // it clears just the flag. The subaddress is replaced in either case.
      diversion = {true, {target.number ? target.number : diversion.target.number, target.subaddress}};
      return true;
    }
    // The exchange yields the old flag, so cancelling a diversion that is not active comes out as
    // refused.
    case Action::cancel: return std::exchange(diversion.active, false);
    case Action::enquire: {
      const AddressString target = diversion.active ? cc_build_address(diversion.target) : AddressString{};
      FieldWriter answer{job.received->area()};
      // The answer goes into the request's own bytes, which return_request sends back afterwards.
      // The zero ends the address, and with no active diversion it stands alone.
      answer.put(answer.copy(Facility::called_address, target.bytes()), 0);
      return diversion.active;
    }
    default: return false;
  }
}

}  // namespace

bool pass_facility_on(Job& job) {
  if (job.parameters().supplementary_services && requested_code(job) == FacilityCode::information) {
    if (cc_snd_to_ns(job, NS_INFO_RQ)) return_request(job, Action::done, Cause::none);
    return true;
  }
  const Extensions extensions = cc_read_ext_parms_from_acu(job);
  // A facility element with an empty block counts as no components, so the request is left to the
  // state machine.
  if (!extensions.facility || extensions.facility->block.empty()) return false;
  cc_snd_to_ns(job, NS_FAC_RQ,
               {.display = cc_read_display_from_acu(job, Facility::display),
                .extensions = extensions,
                .facility_code = requested_code(job)});
  return true;
}

void indicate_facility(Job& job) { send_components(job, ACU_FACILITY_IN, Action::transparent); }

void confirm_facility(Job& job) {
  // The answer may come when the job has no call; it then goes to the management SAPI.
  job.user = {job.access->entry.user.entity, job.call != nullptr ? acu::call_sapi : acu::management_sapi};
  send_components(job, ACU_FACILITY_CO, Action::done);
}

void request_facility(Job& job) {
  const FacilityCode code = requested_code(job);
  // One facility can be pending at a time, so a second request is refused without asking the
  // network, as is a hold for a call already held. The wait begins after the request has been
  // sent; if sending fails, the user gets the same refusal and the state does not change.
  const bool acceptable = job.parameters().supplementary_services &&
                          job.call->pending_facility == FacilityCode::none &&
                          requested_action(job) == Action::activate && is_possible(job, code);
  if (acceptable &&
      cc_snd_to_ns(job, NS_FAC_RQ,
                   {.display = cc_read_display_from_acu(job, Facility::display), .facility_code = code})) {
    await(*job.call, code);
  } else {
    cc_snd_acu_facility_co_reject(job);
  }
}

void take_facility_result(Job& job) {
  if (!job.user.takes_calls()) return;
  Cause cause = cc_read_cause_from_ns(job);
  // A service that the network granted still fails towards the user if the local records cannot
  // follow, as when the channel for a retrieve is not to be had.
  if (cause == Cause::none && !carry_out(job, job.call->pending_facility)) cause = Cause::channel_unavailable;
  // On success the channel reported is the call's own, which a retrieve may just have changed; on
  // failure it is the one in the job.
  cc_build_and_snd_acu_facility_co(job, cause,
                                   cause == Cause::none ? job.call->channels.first() : job.channels.first());
}

// The network refused to undo an acknowledgement that came after the MP was told the request had failed, so
// the call is as the network has it, and the MP hears so.
void take_late_facility_result(Job& job) {
  cc_call_rec& call = *job.call;
  const FacilityCode code = job.event == NS_HOLD_CO ? FacilityCode::hold : FacilityCode::retrieve;
  // An acknowledgement that would change nothing is dropped, such as one for a hold when the call
  // is already held.
  if (!job.user.takes_calls() || cc_read_cause_from_ns(job) != Cause::none || !is_possible(job, code)) return;
  call.pending_facility = code;
  take_facility_result(job);
  // The call is not in facility_pending here, so end_wait leaves the code standing. Left set, it
  // would make request_facility refuse later requests.
  call.pending_facility = FacilityCode::none;
}

void serve_while_waiting(Job& job, Handler handle) {
  cc_call_rec& call = *job.call;
  const CallState waiting_in = call.previous_state;
  const FacilityCode pending = call.pending_facility;
  // The MP knows nothing of a keypad request, so what it asks for meanwhile is served as if there were none.
  const bool for_keypad = call.display_wait.running();
  if (for_keypad) call.pending_facility = FacilityCode::none;
  // The handler has to find the call in the state it waits in, or it would act as for a pending
  // facility. The three values saved above are what the wait is rebuilt from.
  call.state = waiting_in;
  handle(job);
  // Say a keypad hold waits in active. If the handler leaves the call active, facility_pending,
  // the previous state and the hold code are put back. If the handler has itself begun a facility,
  // the state is facility_pending already, neither branch runs, and the new wait stands.
  if (call.state == waiting_in) {
    call.state = CallState::facility_pending;
    call.previous_state = waiting_in;
    call.pending_facility = pending;
  } else if (call.state != CallState::facility_pending) {
    // Moved on, the call waits no more; the display still takes effect should it come.
    call.display_wait.release();
    call.pending_facility = FacilityCode::none;
  }
}

void indicate_hold_or_retrieve(Job& job) {
  cc_snd_to_user(job, job.event == NS_HOLD_IN ? ACU_HOLD_IN : ACU_RET_IN, UserPrimitive{2});
}

void answer_hold_or_retrieve(Job& job) {
  const NsCode code = job.event == ACU_HOLD_RS ? NS_HOLD_RS : NS_RET_RS;
  // The call becomes active once the answer is sent, whether the user's cause accepts or refuses.
  // If sending fails, the state stays, and the user can answer again.
  if (cc_snd_to_ns(job, code, {.cause = cause_from_user(job.acu[acu::HoldRs::cause])}))
    job.call->cc_set_state(CallState::active);
}

void note_keypad_request(Job& job, os::ConstBytes keypad) {
  cc_call_rec& call = *job.call;
  if (call.pending_facility != FacilityCode::none) return;
  // A sequence counts when it would change something: *75# for a call that is not held, *76# for
  // one that is. Other keypad input starts no wait.
  const bool to_hold = !call.held && equals(keypad, "*75#");
  if (!to_hold && !(call.held && equals(keypad, "*76#"))) return;
  await(call, to_hold ? FacilityCode::hold : FacilityCode::retrieve);
  // Without a timer the call does not wait at all; the display still takes effect whenever it comes.
  if (call.display_wait.allocate(Entity::cc, job.access->id, nil_byte, call.conn_id)) {
    call.display_wait.start(display_answer_ms, 0);
  } else {
    end_wait(job);
  }
}

// The call goes on as if the keypad had asked for nothing; the MP was told nothing of the request either.
void end_display_wait(const stack_msg& expiry) {
  cc_na_rec* const access = cc_access_na(expiry.nai);
  cc_call_rec* const call = access != nullptr ? cc_access_conn_id(*access, expiry.conn_id) : nullptr;
  // The expiry carries just ids, so the access and the call are looked up afresh, and either may
  // be gone by now. An expiry that the timer does not accept is dropped as well.
  if (call == nullptr || !call->display_wait.accept(expiry)) return;
  call->display_wait.release();
  if (call->state != CallState::facility_pending) return;
  call->pending_facility = FacilityCode::none;
  call->state = call->previous_state;
}

// Only a keypad request waits for the display. A hold or retrieve that the MP has asked for since waits for
// the network's acknowledgement, and would never hear it if the display ended its wait.
void end_keypad_wait(Job& job) {
  if (job.call->display_wait.running()) end_wait(job);
}

void note_display_answer(Job& job, os::ConstBytes display) {
  // The start of the text decides, so whatever the network adds behind it does not matter. The
  // records change even when no wait is running, which is how a late display takes effect.
  if (starts_with(display, "HOLD ACCETTATO")) {
    end_keypad_wait(job);
    cc_call_hold_set(*job.access, *job.call);
  } else if (starts_with(display, "RETRIEVE ACCETTATO")) {
    end_keypad_wait(job);
    if (job.call->held) make_active(*job.access, *job.call);
  }
}

// No answer could find a record under the call-independent id.
void register_diversion(Job& job) {
  const bool acceptable = job.parameters().supplementary_services &&
                          requested_code(job) == FacilityCode::register_diversion &&
                          job.conn_id != call_independent_id;
  NsFields fields;
  // The address goes along with an activation alone; other actions are sent without a called
  // number.
  if (requested_action(job) == Action::activate)
    fields.called = {read_address(job, Facility::called_address)};
  if (acceptable && cc_snd_to_ns(job, NS_REG_RQ, fields)) {
    job.call->cc_set_state(CallState::diversion_pending);
  } else {
    cc_snd_acu_facility_co_reject(job);
  }
}

void confirm_diversion(Job& job) {
  // The verdict goes out before the record is cleared, since the job still needs it for sending.
  // The record's work ends with this answer, whatever the cause.
  cc_snd_to_user(job, ACU_FACILITY_CO,
                 verdict_on(FacilityCode::register_diversion, cc_read_cause_from_ns(job), Facility::texts));
  cc_call_clear(job);
}

void serve_facility_without_call(Job& job) {
  const FacilityCode code = requested_code(job);
  if (code == FacilityCode::transparent) {
    job.conn_id = call_independent_id;
    cc_snd_to_ns(job, NS_FAC_RQ, {.extensions = cc_read_ext_parms_from_acu(job)});
    return;
  }
  const bool done = job.parameters().supplementary_services && code == FacilityCode::local_diversion &&
                    manage_diversion(job);
  // With its count at 0 the display is empty, so the user does not get back the display text of
  // its own request.
  FieldWriter{job.received->area()}.put(Facility::display + acu::Display::count, 0);
  return_request(job, done ? Action::done : Action::refused, Cause::facility_refused);
}

void cc_build_and_snd_acu_facility_co(Job& job, Cause cause, uint8_t channel) {
  UserPrimitive confirmation = verdict_on(job.call->pending_facility, cause, display_texts);
  confirmation.put(Facility::unused_mark, nil_byte);
  confirmation.put(Facility::b_channel, channel);
  confirmation.cc_store_display(Facility::display, job);
  confirmation.append_zeros(size_without_texts - display_texts);
  cc_snd_to_user(job, ACU_FACILITY_CO, confirmation);
  // The wait ends last, because the confirmation takes its code from pending_facility, which
  // end_wait clears.
  end_wait(job);
}

void cc_snd_acu_facility_co_reject(Job& job) {
  FieldWriter request{job.received->area()};
  // The cleared range begins with the cause, so this has to come before return_request, which
  // writes the cause.
  request.fill(Facility::cause, Facility::texts - Facility::cause, 0);
  request.put(Facility::unused_mark, nil_byte);
  return_request(job, Action::refused, Cause::facility_refused);
}

}  // namespace brm::call_control
