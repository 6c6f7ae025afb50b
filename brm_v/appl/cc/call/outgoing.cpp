/*
 * Takes a call placed by the user from the set-up request through dialling, proceeding and
 * alerting to the active state. place_call reads the request, settles the channel and sends the
 * set-up; the handlers for the network's answers then take the channel it names, report to the
 * user and switch the voice path. Both ways to an answer, a connect and a progress that counts as
 * one, end in cc_snd_conn_co_and_set_active. Several steps read the call's state before it is
 * changed, so the order of sending and cc_set_state matters. Refusals are only recorded in the job
 * here.
 */
#include "brm_v/appl/cc/call/outgoing.h"

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/from_user.h"
#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

using acu::ConnRq;

enum class ProgressKind : uint8_t { call_proceeding = 'C', progress = 'I', set_up_acknowledge = 'T' };

constexpr uint8_t alerting_from_network = 'A';
constexpr uint16_t chile = 56;
constexpr uint8_t isdn_numbering_plan = 1;
constexpr uint8_t presentation_restricted = 1;

Party read_called_party(const Job& job) {
  if (job.acu[ConnRq::called_length] == 0) return {};
  // For country 56 the plan is 1, whatever the user gave.
  const uint8_t plan = job.access->country == chile ? isdn_numbering_plan : job.acu[ConnRq::called_plan];
  return {read_address(job, ConnRq::texts), job.acu[ConnRq::called_type], plan};
}

Party read_calling_party(const Job& job) {
  const FieldReader& request = job.acu;
  // The access's own address is the default. A number from the user replaces the whole party, with
  // its type, plan, presentation and screening.
  Party party{job.access->local_address};
  if (request[ConnRq::calling_length] != 0) {
    // The calling address follows the called one and one further byte: after a called length of 5
    // it starts at texts + 6.
    party = {read_address(job, ConnRq::texts + request[ConnRq::called_length] + 1),
             request[ConnRq::calling_type], request[ConnRq::calling_plan],
             request[ConnRq::calling_presentation], request[ConnRq::calling_screening]};
  }
  if (request[ConnRq::restricted] == 1) {
    // Restriction needs a number element to travel in, so an empty number is set when there is
    // none. It also overrides a presentation that the user gave.
    party.number = party.number.value_or(Number{});
    party.presentation = presentation_restricted;
  }
  return party;
}

NsFields read_set_up(const Job& job) {
  const FieldReader& request = job.acu;
  size_t uui_at = ConnRq::texts;
  for (const size_t length : {ConnRq::called_length, ConnRq::calling_length, ConnRq::third_length}) {
    // Each of the three texts takes one byte more than its length, even when empty. Lengths of 5,
    // 4 and 0 put the user-to-user information at texts + 12.
    uui_at += request[length] + 1;
  }
  return {.called = read_called_party(job),
          .calling = read_calling_party(job),
          .sending_complete = request[ConnRq::sending_complete] == 1,
          .progress = cc_read_progress_ind_from_acu(job, ConnRq::progress),
          .display = cc_read_display_from_acu(job, ConnRq::display),
          .uui = read_uui(job, ConnRq::uui_protocol, uui_at),
          .extensions = cc_read_ext_parms_from_acu(job)};
}

bool lacks_channel(const Job& job) {
  cc_na_rec& access = *job.access;
  // Applies only on the user side and with the option set; otherwise the call goes on to
  // choose_channel without this check.
  return access.has(OutgoingOption::check_channel_first) && !access.network_side() &&
         job.call->needs_channel() && !cc_find_single_free_b_chan(access);
}

// With all channels busy a terminal is still called, without a channel: the call is waiting.
bool choose_channel(Job& job) {
  const UserList list = cc_read_chani_list_from_acu(job, ConnRq::channels);
  if (list == UserList::invalid) return false;
  // On the user side of a variant that leaves the choice to the network, nothing is searched for
  // and the channel stays open.
  if (list == UserList::none_usable &&
      (job.access->network_side() || job.parameters().user_side_chooses_channel)) {
    if (job.call->needs_channel()) cc_find_free_b_chan(job);
    job.channels.tell_network = true;
  }
  // Kept twice: the job's copy ends with this message, the call's copy stays for later ones.
  job.call->channels.exclusive = job.channels.exclusive =
      job.acu[ConnRq::channels + acu::ChannelList::exclusive] != 0;
  return true;
}

void ask_for_channel_of_joined_call(Job& job) {
  if (!job.parameters().supplementary_services || job.acu[ConnRq::joins_call] != 1) return;
  const cc_call_rec* const joined = cc_access_conn_id(*job.access, job.acu[ConnRq::joined_conn_id]);
  // Only an active call lends its channel. This runs after choose_channel, so that the joined
  // call's channel replaces a first number chosen there.
  if (joined != nullptr && joined->state == CallState::active)
    job.channels.numbers[0] = joined->channels.first();
}

bool take_named_channel(Job& job) {
  // The allocation works on what has just been read into the job, so the reading comes first. On
  // false the callers stop at once and report nothing further to the user.
  cc_read_chan_id_from_ns(job);
  return cc_alloc_b_chan_if_allowed(job);
}

// Any answer beyond a set-up acknowledge ends the dialling.
void cc_snd_acu_digit_co(Job& job) {
  const cc_na_rec& access = *job.access;
  // During overlap sending the digits are confirmed unless proceeding itself ends the overlap; in
  // other states only a call proceeding confirms them, if the option asks for it. The callers must
  // therefore call this before they change the state.
  const bool wanted =
      job.call->state == CallState::overlap_sending
          ? !access.has(OutgoingOption::proceeding_ends_overlap)
          : job.event == NS_CALL_PROC_IN && access.has(OutgoingOption::confirm_en_bloc_digits);
  if (!wanted) return;
  UserPrimitive confirmation{acu::DigitCo::texts};
  confirmation.cc_store_display(acu::DigitCo::display, job);
  cc_snd_to_user(job, ACU_DIGIT_CO, confirmation);
}

void cc_snd_acu_progress_in(Job& job, ProgressKind kind) {
  using Layout = acu::ProgressIn;
  UserPrimitive indication{Layout::texts};
  indication.put(Layout::event, kind);
  indication.put(Layout::cause, cc_read_cause_from_ns(job));
  indication.put(Layout::signal, nil_byte);
  indication.cc_store_progress_ind(Layout::progress, cc_read_progress_ind_from_ns(job));
  indication.cc_write_call_chan_list_to_acu(Layout::channels, job.access->id, job.call->channels);
  indication.cc_store_display(Layout::display, job);
  indication.cc_store_ext_data_in_acu_prim(job, {.facility = cc_read_ext_facility_from_ns(job)});
  cc_snd_to_user(job, ACU_PROGRESS_IN, indication);
}

// The place for a fax answer tone, which this system does not send.
void cc_snd_ced() {}

// The caller hears the network's tones from here on.
void cc_switch_outgoing_call_b_channel(const Job& job) {
  if (job.call->channels.first() == 0) return;
  switch_path(*job.access, *job.call);
  cc_snd_ced();
}

void add_details(UserPrimitive& confirmation, Job& job, const Connection& connection) {
  using Layout = acu::ConnCo;
  confirmation.cc_store_charging_info(Layout::charging, connection.charging);
  // The first byte tells whether a date follows, 1 or 0; the date itself starts one byte later.
  confirmation.put(Layout::date_time, !connection.date_time.empty());
  confirmation.put(Layout::date_time + 1, connection.date_time);
  confirmation.put(Layout::signal, nil_byte);
  // User-to-user information, connected address and extensions are appended to the same variable
  // part, so their order is part of the layout.
  confirmation.append_uui(Layout::uui_protocol, connection.uui);
  confirmation.cc_store_display(Layout::display, job);
  confirmation.append_address(Layout::connected_length, connection.connected);
  confirmation.cc_store_ext_data_in_acu_prim(job, connection.extensions);
}

void send_conn_co(Job& job, const Connection& connection) {
  using Layout = acu::ConnCo;
  const cc_call_rec& call = *job.call;
  const Party& connected = connection.connected;
  UserPrimitive confirmation{Layout::texts};
  confirmation.put(Layout::service, call.profile->id);
  confirmation.put(Layout::connected_presentation, connected.presentation);
  confirmation.put(Layout::connected_type, connected.type);
  confirmation.put(Layout::connected_screening, connected.screening);
  confirmation.put(Layout::connected_plan, connected.plan);
  confirmation.cc_store_progress_ind(Layout::progress, connection.progress);
  confirmation.cc_write_call_chan_list_to_acu(Layout::channels, job.access->id, call.channels);
  if (job.access->network_side() && call.state == CallState::presented) {
    // The answer came from the user's own side, which is not told its details again.
    confirmation.put(Layout::connected_length, connected.digits().size());
    // The length stays true while the digits are blanked: a number of 4 digits gives a length of 4
    // and four zero bytes, so what follows keeps its place.
    confirmation.append_zeros(connected.digits().size());
  } else {
    add_details(confirmation, job, connection);
  }
  cc_snd_to_user(job, ACU_CONN_CO, confirmation);
}

}  // namespace

void place_call(Job& job) {
  cc_call_rec& call = *job.call;
  // Checked before anything is read or reserved, so a call refused here holds no channel.
  if (lacks_channel(job)) return job.cc_set_acu_error(ClearKind::lost, Cause::no_channel_available);
  cc_get_layer_1_info_from_msg(job, ConnRq::layer1);
  if (!choose_channel(job)) return job.cc_set_acu_error(ClearKind::lost, Cause::no_call);
  ask_for_channel_of_joined_call(job);
  call.uui_allowed = call.uui_requested = job.acu[ConnRq::uui_length] != 0;
  // If the set-up cannot be sent, the call keeps its state.
  if (cc_snd_to_ns(job, NS_CONN_RQ, read_set_up(job))) call.cc_set_state(CallState::call_initiated);
}

void begin_overlap_sending(Job& job) {
  job.call->cc_set_state(CallState::overlap_sending);
  // The state is already set, so dialling can go on without a channel; the user is just not told
  // of a set-up acknowledge.
  if (!take_named_channel(job) || job.channels.first() == 0) return;
  cc_snd_acu_progress_in(job, ProgressKind::set_up_acknowledge);
  cc_switch_outgoing_call_b_channel(job);
}

void send_digits(Job& job) {
  using Layout = acu::DigitRq;
  NsFields fields{.sending_complete = job.acu[Layout::sending_complete] != 0};
  // Sending complete may go out alone, without digits. The address carries no type or plan from
  // the user here.
  if (job.acu[Layout::digit_count] != 0) fields.called = {read_address(job, Layout::texts)};
  if (cc_snd_to_ns(job, NS_INFO_RQ, fields)) job.call->cc_set_state(CallState::overlap_sending);
}

void cc_process_ns_call_proc_in(Job& job) {
  cc_call_rec& call = *job.call;
  // Has to precede the change to proceeding, since it tests for overlap sending.
  cc_snd_acu_digit_co(job);
  call.cc_set_state(CallState::proceeding);
  if (!take_named_channel(job)) return;
  // A facility held in the call is sent only now that the network has answered the set-up.
  if (call.pending_facility != FacilityCode::none)
    cc_snd_to_ns(job, NS_FAC_RQ, {.facility_code = call.pending_facility});
  cc_read_progress_ind_from_ns(job);
  // The user hears of proceeding when it ends the overlap, when the call came straight from its
  // set-up, or when a facility has to be delivered. After overlap sending without these, the digit
  // confirmation sent above is the only report.
  if (job.access->has(OutgoingOption::proceeding_ends_overlap) ||
      call.previous_state == CallState::call_initiated || cc_read_ext_facility_from_ns(job)) {
    cc_snd_acu_progress_in(job, ProgressKind::call_proceeding);
  }
  cc_switch_outgoing_call_b_channel(job);
}

void cc_process_ns_alert_in(Job& job) {
  using Layout = acu::AlertIn;
  cc_call_rec& call = *job.call;
  cc_snd_acu_digit_co(job);
  // Alerting has no state of its own here; the call stays in proceeding until it is answered.
  if (call.state != CallState::proceeding) call.cc_set_state(CallState::proceeding);
  if (!take_named_channel(job)) return;
  const bool may_carry_uui = job.parameters().uui_in_alerting;
  // Where alerting may carry user-to-user information, its absence ends the exchange for this
  // call.
  if (may_carry_uui && !(job.parameters().uui && job.has(Ie::user_user))) call.uui_allowed = false;
  // Alerting settles the request in either case, so a later answer without such information no
  // longer makes take_answer withdraw the permission.
  call.uui_requested = false;

  UserPrimitive indication{Layout::texts};
  indication.put(Layout::kind, alerting_from_network);
  indication.put(Layout::signal, nil_byte);
  indication.cc_write_call_chan_list_to_acu(Layout::channels, job.access->id, call.channels);
  indication.cc_store_progress_ind(Layout::progress, cc_read_progress_ind_from_ns(job));
  indication.append_uui(Layout::uui_protocol, may_carry_uui ? cc_read_uui_from_ns(job) : std::nullopt);
  indication.cc_store_display(Layout::display, job);
  indication.cc_store_ext_data_in_acu_prim(job, {.facility = cc_read_ext_facility_from_ns(job)});
  cc_snd_to_user(job, ACU_ALERT_IN, indication);
}

void cc_process_ns_progress_in(Job& job) { cc_snd_acu_progress_in(job, ProgressKind::progress); }

void take_progress_or_answer(Job& job) {
  cc_process_ns_progress_in(job);
  // The user has already had the progress indication and now gets the connect as well. A cause in
  // the message rules this out, as does a call that has no channel to switch.
  if (job.call->is_voice() && job.call->channels.first() != 0 &&
      job.access->has(OutgoingOption::progress_is_answer) && cc_read_cause_from_ns(job) == Cause::none) {
    cc_snd_conn_co_and_set_active(job, {.progress = cc_read_progress_ind_from_ns(job)});
  }
}

void cc_process_ns_conn_co(Job& job) {
  cc_snd_acu_digit_co(job);
  if (!take_named_channel(job)) return;
  cc_snd_conn_co_and_set_active(job, {.connected = cc_read_conn_nb_from_ns(job),
                                      .progress = cc_read_progress_ind_from_ns(job),
                                      .charging = cc_read_charging_info_from_ns(job),
                                      .uui = cc_read_uui_from_ns(job),
                                      .date_time = cc_read_date_time_from_ns(job),
                                      .extensions = {.facility = cc_read_ext_facility_from_ns(job)}});
}

void take_answer(Job& job) {
  // An answer without the element withdraws the permission only if the request is still open; a
  // variant without user-to-user information withdraws it regardless.
  if (!job.parameters().uui || (job.call->uui_requested && !job.has(Ie::user_user)))
    job.call->uui_allowed = false;
  cc_process_ns_conn_co(job);
}

void cc_snd_conn_co_and_set_active(Job& job, const Connection& connection) {
  cc_na_rec& access = *job.access;
  cc_call_rec& call = *job.call;
  // A terminal called while all channels were busy gets its channel only on answering. If there is
  // still none, the call is released and never becomes active.
  if (access.network_side() && call.channels.count == 0 && !cc_find_free_b_chan(job)) {
    job.cc_set_ns_error(Cause::channel_unavailable);
    return call.cc_set_state(CallState::release_request);
  }
  switch_and_start(access, call);
  // A user who takes no calls gets no confirmation, but the call is switched and becomes active
  // all the same.
  if (job.user.takes_calls()) send_conn_co(job, connection);

  // Toward the terminal that has answered, this is the acknowledge.
  if (access.network_side() && !call.has_reached(Answer::connect)) cc_snd_to_ns(job, NS_CONN_RS);
  // Comes last because send_conn_co still has to see the presented state to blank the number.
  call.cc_set_state(CallState::active);
}

}  // namespace brm::call_control
