/*
 * Carries suspend and resume requests from the user to the network and the network's answers back.
 * A request moves the call to a waiting state only if its message went out, and the confirmation
 * then makes the call active or clears it. Both kinds of confirmation are built by one template,
 * because their layouts name the same fields.
 */
#include "brm_v/appl/cc/call/suspension.h"

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/from_user.h"
#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

using acu::Resume;
using acu::Suspend;

// Takes the displays out of the job, so a second confirmation built from the same job would carry
// none.
template <class Layout>
UserPrimitive confirmation_of(Job& job, Result result, Cause cause = {}) {
  UserPrimitive confirmation{Layout::texts};
  confirmation.put(Layout::result, result);
  confirmation.put(Layout::cause, cause);
  confirmation.cc_store_display(Layout::display, job);
  return confirmation;
}

}  // namespace

void request_suspension(Job& job) {
  // The network answers one request at a time, and the MP's hold or retrieve is still to be answered.
  if (job.call->pending_facility != FacilityCode::none) {
    // The network hears nothing of this request, and the call keeps its state.
    return cc_snd_to_user(job, ACU_SUSPEND_CO,
                          confirmation_of<Suspend>(job, Result::failed, Cause::wrong_state));
  }
  if (cc_snd_to_ns(job, NS_SUSPEND_RQ, {.call_identity = read_string(job, Suspend::call_identity)})) {
    job.call->cc_set_state(CallState::suspend_request);
  }
}

void confirm_suspension(Job& job) {
  if (!job.user.takes_calls()) return;
  if (const Cause cause = cc_read_cause_from_ns(job); cause != Cause::none) {
    cc_snd_to_user(job, ACU_SUSPEND_CO, confirmation_of<Suspend>(job, Result::failed, cause));
    // A refused suspension costs nothing: the call goes on as active.
    job.call->cc_set_state(CallState::active);
  } else {
    cc_snd_to_user(job, ACU_SUSPEND_CO, confirmation_of<Suspend>(job, Result::ok));
    cc_call_clear(job);
  }
}

void request_resumption(Job& job) {
  if (cc_snd_to_ns(job, NS_RESUME_RQ, {.call_identity = read_string(job, Resume::call_identity)})) {
    job.call->cc_set_state(CallState::resume_request);
  }
}

void confirm_resumption(Job& job) {
  cc_call_rec& call = *job.call;
  if (const Cause cause = cc_read_cause_from_ns(job); cause != Cause::none) {
    // refuse_resumption only sends the message, so the record has to be cleared separately.
    refuse_resumption(job, cause);
    return cc_call_clear(job);
  }
  // The channel has to be known before it can be allocated, and the confirmation below names the
  // first one in the call's list.
  cc_read_chan_id_from_ns(job);
  if (!cc_alloc_b_chan_if_allowed(job)) return refuse_resumption(job, Cause::channel_unavailable);

  UserPrimitive confirmation = confirmation_of<Resume>(job, Result::ok);
  confirmation.put(Resume::b_channel, call.channels.first());
  confirmation.put(Resume::exclusive, call.channels.exclusive);
  cc_snd_to_user(job, ACU_RESUME_CO, confirmation);
  // The channel is switched only once it has been allocated and the confirmation has been sent.
  switch_and_start(*job.access, call);
  call.cc_set_state(CallState::active);
}

void refuse_resumption(Job& job, Cause cause) {
  cc_snd_to_user(job, ACU_RESUME_CO, confirmation_of<Resume>(job, Result::failed, cause));
}

}  // namespace brm::call_control
