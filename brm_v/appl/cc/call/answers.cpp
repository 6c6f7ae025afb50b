// The answers to an incoming call: the user's, and those that call control gives for it.
#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/from_user.h"
#include "brm_v/appl/cc/call/incoming.h"
#include "brm_v/appl/cc/call/outgoing.h"
#include "brm_v/appl/cc/call/senders.h"
#include "platform/rtos.h"

namespace brm::call_control {
namespace {

using acu::ConnRs;

constexpr uint8_t asks_for_more_digits = 'T';

bool send_call_proceeding(Job& job, const NsFields& fields) {
  if (job.access->has(CallOption::channel_in_call_proceeding)) cc_copy_call_chan_in_int_array(job);
  return cc_snd_to_ns(job, NS_CALL_PROC_RQ, fields);
}

// Puts a call proceeding ahead of an alerting or connect where the parameters ask for it. It goes
// out bare, as the caller's fields belong to the answer that follows, and its failure does not
// hold that answer back.
void cc_snd_ns_call_proc_rq_if_req(Job& job) {
  if (job.access->network_side() && job.parameters().proceeding_before_answer &&
      !job.call->has_reached(Answer::call_proceeding)) {
    send_call_proceeding(job, {});
  }
}

bool cc_snd_up_to_ns_alert_rq(Job& job, const NsFields& fields) {
  // False also for an alerting that has already gone out, so the caller leaves the state alone.
  if (job.call->has_reached(Answer::alerting)) return false;
  cc_snd_ns_call_proc_rq_if_req(job);
  return cc_snd_to_ns(job, NS_ALERT_RQ, fields);
}

bool cc_snd_up_to_ns_conn_rs(Job& job, const NsFields& fields) {
  // An earlier connect counts as success, unlike an earlier alerting: the caller goes on to set
  // the state.
  if (job.call->has_reached(Answer::connect)) return true;
  cc_snd_ns_call_proc_rq_if_req(job);
  return cc_snd_to_ns(job, NS_CONN_RS, fields);
}

// Only a terminal has to wait until its connect is acknowledged.
bool cc_snd_ns_conn_rs_and_set_state(Job& job, const NsFields& fields) {
  if (!cc_snd_up_to_ns_conn_rs(job, fields)) return false;
  if (job.access->network_side()) {
    cc_snd_conn_co_and_set_active(job, {.connected = fields.connected, .progress = fields.progress});
  } else {
    job.call->cc_set_state(CallState::connect_request);
  }
  return true;
}

// The user may answer with another profile than the one that the call came with.
bool take_profile(Job& job) {
  cc_call_rec& call = *job.call;
  const uint8_t id = job.acu[ConnRs::profile];
  // 0 and unknown mean that the user names no profile, and the call keeps its own. Another id must
  // be one that cc_access_profile finds; otherwise the call is refused.
  const cc_profile_rec* const profile =
      id == 0 || id == service::unknown ? call.profile : cc_access_profile(id);
  if (profile == nullptr) {
    const Cause cause = job.parameters().no_profile_cause;
    // Each side gets its own cause: the network the configured one, the user no_service.
    cc_snd_to_ns(job, NS_CLEAR_RQ, {.cause = cause});
    call.cc_set_state(CallState::refused);
    rtl_printf("cc_state : 1463 cause %x\n", os::raw(cause));
    job.cc_set_acu_error(ClearKind::no_service, Cause::no_service);
    return false;
  }
  call.profile = profile;
  call.service = cc_access_service(*job.variant, profile->service);
  cc_get_layer_1_info_from_msg(job, ConnRs::layer1);
  return true;
}

Party read_connected_party(const Job& job) {
  const FieldReader& answer = job.acu;
  if (answer[ConnRs::connected_length] == 0) return {};
  // The connected number is the fifth text, and each text before it takes its length and a zero
  // byte: lengths 10, 0, 0 and 0 lead to texts + 14.
  size_t at = ConnRs::texts;
  for (const size_t length : {ConnRs::uui_length, ConnRs::facility_length,
                              ConnRs::display + acu::Display::total_length, ConnRs::fourth_length}) {
    at += answer[length] + 1;
  }
  // Positional, in the order of Address and then the members of Party. The last four are all
  // bytes, so a swap would compile unnoticed.
  return {read_address(job, at), answer[ConnRs::connected_type], answer[ConnRs::connected_plan],
          answer[ConnRs::connected_presentation], answer[ConnRs::connected_screening]};
}

os::ConstBytes read_date_time(const Job& job) {
  using namespace ie::date_time;
  // A first byte of 0 means no date. The count ends just before the seconds, which are left out.
  return job.acu[ConnRs::date_time] != 0 ? job.acu.bytes(ConnRs::date_time + year, second - year)
                                         : os::ConstBytes{};
}

}  // namespace

void answer_with_proceeding(Job& job) {
  using Layout = acu::CallProcRq;
  // A repeated answer is dropped before its channel list is looked at, and a list that is not
  // accepted ends the function before the proceeding is sent.
  if (job.call->has_reached(Answer::call_proceeding) ||
      !cc_process_chani_list_from_acu(job, Layout::channels))
    return;
  const NsFields fields{.progress = cc_read_progress_ind_from_acu(job, Layout::progress),
                        .display = cc_read_display_from_acu(job, Layout::display),
                        .extensions = cc_read_ext_parms_from_acu(job)};
  if (send_call_proceeding(job, fields)) job.call->cc_set_state(CallState::presented);
}

void answer_with_progress(Job& job) {
  using Layout = acu::ProgressIn;
  const bool acknowledges = job.acu[Layout::event] == asks_for_more_digits;
  // A setup acknowledge can only be the first answer, so it is dropped once another has been sent.
  // No such limit is put on a progress, which may come more than once.
  if ((acknowledges && job.call->answers_sent != 0) || !cc_process_chani_list_from_acu(job, Layout::channels))
    return;
  const NsFields fields{.cause = cause_from_user(job.acu[Layout::cause]),
                        .progress = cc_read_progress_ind_from_acu(job, Layout::progress),
                        .extensions = cc_read_ext_parms_from_acu(job)};
  if (cc_snd_to_ns(job, acknowledges ? NS_SETUP_ACK_RQ : NS_PROGRESS_RQ, fields))
    job.call->cc_set_state(CallState::presented);
}

void answer_with_alerting(Job& job) {
  using Layout = acu::AlertRq;
  if (job.call->has_reached(Answer::alerting) || !cc_process_chani_list_from_acu(job, Layout::channels))
    return;
  const NsFields fields{.progress = cc_read_progress_ind_from_acu(job, Layout::progress),
                        .display = cc_read_display_from_acu(job, Layout::display),
                        .uui = read_uui_if_allowed(job, Layout::uui_protocol, Layout::texts),
                        .extensions = cc_read_ext_parms_from_acu(job)};
  if (cc_snd_up_to_ns_alert_rq(job, fields)) job.call->cc_set_state(CallState::presented);
}

void answer_with_connect(Job& job) {
  // The test for an earlier connect comes first, as take_profile changes the call and may even
  // clear it. When take_profile fails it has already refused the call, so nothing is left to send.
  if (job.call->has_reached(Answer::connect) || !take_profile(job)) return;
  if (!cc_process_chani_list_from_acu(job, ConnRs::channels)) return;
  // The new state is set inside, since it depends on which side of the interface this is.
  cc_snd_ns_conn_rs_and_set_state(job, {.connected = read_connected_party(job),
                                        .progress = cc_read_progress_ind_from_acu(job, ConnRs::progress),
                                        .display = cc_read_display_from_acu(job, ConnRs::display),
                                        .uui = read_uui_if_allowed(job, ConnRs::uui_protocol, ConnRs::texts),
                                        .charging = cc_read_charging_info_from_acu(job, ConnRs::charging),
                                        .date_time = read_date_time(job),
                                        .extensions = cc_read_ext_parms_from_acu(job)});
}

// Only the first of the answers names the channel.
bool cc_snd_ns_call_proc_alert_conn(Job& job, const NsFields& fields) {
  using enum CallOption;
  const cc_na_rec& access = *job.access;
  const bool voice = job.call->is_voice();
  if (access.has(auto_call_proceeding)) {
    send_call_proceeding(job, fields);
    job.channels.tell_network = false;
  }
  if (access.has(voice ? auto_alert_voice : auto_alert_data)) {
    cc_snd_up_to_ns_alert_rq(job, fields);
    job.channels.tell_network = false;
  }
  // Only an automatic connect makes this true; after proceeding or alerting alone it is false,
  // even if they were sent.
  return access.has(voice ? auto_connect_voice : auto_connect_data) &&
         cc_snd_ns_conn_rs_and_set_state(job, fields);
}

}  // namespace brm::call_control
