// Finds the access and the call that a message is for. A function that gives false has ended its handling.
#include "brm_v/appl/cc/call/dispatch.h"

#include <algorithm>

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/senders.h"
#include "brm_v/appl/init/server.h"

namespace brm::call_control {
namespace {

constexpr Entity unserved_entity{'G'};

constexpr Event events_without_call[] = {
    loop_test_request, management_facility_request, ACU_SS_SET_RQ, ACU_INIT_RQ, ACU_SETPARM_RQ, NS_RESTART_IN,
};

bool is_among(Event event, std::span<const Event> events) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

bool refuse_without_call(Job& job) {
  if (job.event.sapi == acu::call_sapi) job.cc_set_acu_error(ClearKind::lost, Cause::no_call);
  const bool needs_no_answer = job.event == NS_ERR_IN || job.event == NS_CLEAR_CO;
  if (job.event.sapi == ns_sapi && !needs_no_answer) job.cc_set_ns_error(Cause::user_busy);
  return false;
}

bool refuse_id_in_use(Job& job, const cc_call_rec& owner) {
  if (job.event == NS_CONN_IN) {
    job.cc_set_ns_error(Cause::user_busy);
  } else if (job.event == ACU_RESUME_RQ && job.parameters().suspend_resume) {
    UserPrimitive refusal{acu::Resume::texts};
    refusal.put(acu::Resume::result, Result::failed);
    cc_snd_to_user(job, ACU_RESUME_CO, refusal);
  } else if (owner.previous_state == CallState::idle) {
    job.cc_set_acu_error(ClearKind::id_in_use, Cause::id_in_use);
  } else {
    job.cc_set_acu_error(ClearKind::lost, Cause::no_call);
  }
  return false;
}

bool take_record(Job& job) {
  job.call = take_free_call(*job.access, job.conn_id);
  if (job.call == nullptr) return refuse_without_call(job);
  job.call->user = job.user;
  return true;
}

// Nothing could ever reach a call under the call-independent id, not even its clearing.
bool begin_call(Job& job) {
  if (job.conn_id == call_independent_id) return refuse_without_call(job);
  if (const cc_call_rec* const owner = cc_access_conn_id(*job.access, job.conn_id))
    return refuse_id_in_use(job, *owner);
  return take_record(job);
}

bool begin_user_call(Job& job, size_t profile_at) {
  if (!begin_call(job)) return false;
  const cc_profile_rec* const profile = cc_access_profile(job.acu[profile_at]);
  job.call->service = profile != nullptr ? cc_access_service(*job.variant, profile->service) : nullptr;
  if (job.call->service == nullptr) {
    job.cc_set_acu_error(ClearKind::no_service, Cause::no_service);
    return false;
  }
  job.call->profile = profile;
  return true;
}

bool cc_test_address_match(const Job& job, const Address& wanted, bool interworking) {
  const Party called = cc_read_called_nb_from_ns(job);
  const bool number_fits = called.number ? strcmp_reverse(called.digits(), wanted.digits())
                                         : job.access->has(CallOption::accept_without_number);
  const os::ConstBytes given = called.subaddress.bytes();
  const os::ConstBytes own = wanted.subaddress.bytes();
  const bool subaddress_fits =
      given.empty() ? interworking : std::equal(given.begin(), given.end(), own.begin(), own.end());
  return (!wanted.number || number_fits) && (own.empty() || subaddress_fits);
}

bool cc_test_chan_id_match(const Job& job, uint8_t filter) {
  return filter == 0 || filter == job.channels.first();
}

const cc_addr_entry& cc_address_filtering(const Job& job, bool interworking) {
  for (const cc_addr_entry& entry : job.access->further_entries) {
    if (cc_test_address_match(job, entry.address, interworking) &&
        cc_test_chan_id_match(job, entry.channel_filter))
      return entry;
  }
  return job.access->entry;
}

bool refuse_without_channel(Job& job) {
  job.user = job.access->entry.user;
  if (begin_call(job)) job.call->cc_set_state(CallState::refused);
  job.cc_set_ns_error(Cause::user_busy);
  return false;
}

bool hand_over(Job& job, Entity taker) {
  os::put_le16(job.received->bytes, 0, os::raw(taker));
  forward(std::move(job.received), Entity::cc, Entity::ns, NS_HAND_OVER_RQ);
  return false;
}

bool route_incoming_call(Job& job) {
  const OfferedService offer = job.variant->check_service(job.ns);
  cc_read_chan_id_from_ns(job);
  if (job.channels.selection == ie::channel::none &&
      cc_service_to_class(offer.id) != ServiceClass::no_b_channel &&
      !job.access->has(CallOption::accept_without_channel)) {
    return refuse_without_channel(job);
  }
  const cc_addr_entry& entry = cc_address_filtering(job, offer.interworking);
  if (entry.forwarding_entity != Entity{} && entry.forwarding_entity != job.header.to) {
    return hand_over(job, entry.forwarding_entity);
  }
  job.user = entry.user;
  if (!begin_call(job)) return false;

  if (const cc_profile_rec* const profile = entry.get_p_cc_service(&cc_profile_rec::service, offer.id)) {
    job.call->profile = profile;
    job.call->service = cc_access_service(*job.variant, offer.id);
  } else {
    job.set_up_report = true;
    job.cc_set_ns_error(job.parameters().no_profile_cause);
  }
  return true;
}

bool find_call(Job& job) {
  if (job.event == NS_CONN_IN) return route_incoming_call(job);
  if (job.event == ACU_CONN_RQ) return begin_user_call(job, acu::ConnRq::profile);
  if (job.event == ACU_RESUME_RQ) return begin_user_call(job, acu::Resume::service);

  if (cc_call_rec* const call = cc_access_conn_id(*job.access, job.conn_id)) {
    job.turn_to(*call);
    return true;
  }
  if (job.event == ACU_FACILITY_RQ) return take_record(job);
  if (job.conn_id != call_independent_id) return refuse_without_call(job);
  job.user = {job.access->entry.user.entity, acu::management_sapi};
  return job.event == NS_FAC_IN || job.event == NS_FAC_CO;
}

bool is_served(const MsgHeader& header) {
  // A user who names call control as its own entity would have it answer itself for ever.
  if (header.from == unserved_entity || header.from == Entity::cc) return false;
  return header.sapi == ns_sapi || header.sapi == acu::call_sapi || header.sapi == acu::management_sapi;
}

bool cc_rcv(Job& job) {
  if (!is_served(job.header)) return false;
  if (job.event == unsupported_management_request) return true;

  cc_na_rec* const access = cc_access_na(job.header.nai);
  if (access == nullptr || access->variant == nullptr) return refuse_without_call(job);
  job.access = access;
  job.variant = access->variant;
  cc_read_display_from_ns(job);
  return is_among(job.event, events_without_call) || find_call(job);
}

void cc_error_process(Job& job, const Refusal& refusal) {
  if (refusal.to == Refusal::To::network) {
    cc_snd_to_ns(job, NS_CLEAR_RQ, {.cause = refusal.cause});
  } else {
    job.user.sapi = acu::call_sapi;
    send_bare_clear(job, refusal.kind, refusal.cause);
  }
}

}  // namespace

void cc_process(Msg msg) {
  Job job{std::move(msg)};
  if (cc_rcv(job) && !cc_switch(job) && job.call != nullptr) cc_state_driven(job);
  if (job.refusal) cc_error_process(job, *job.refusal);

  // A call that never got under way must leave nothing behind in its record.
  if (job.call != nullptr && job.call->state == CallState::idle) cc_call_clear(job);
}

}  // namespace brm::call_control
