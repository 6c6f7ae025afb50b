/*
 * Takes an incoming call from its set-up until the user has it and the network has its answer. The
 * call first gets past diversion and the choice of a channel, and is then presented, or it waits
 * with its set-up message kept until collect_digits has enough digits. With overlap sent to the
 * user it is presented at once, and later digits go through pass_digits_on. A refusal sets the
 * error in the job and the state in the call, and the false that comes back stops the steps behind
 * it.
 */
#include "brm_v/appl/cc/call/incoming.h"

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/information.h"
#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

using acu::ConnIn;

constexpr uint8_t alerting_by_call_control = 'R';

// Sends nothing itself. It returns false in each case, so that a check can refuse and leave in one
// statement.
bool refuse(Job& job, Cause cause) {
  job.cc_set_ns_error(cause);
  job.call->cc_set_state(CallState::refused);
  return false;
}

void release_colliding_call(Job& job, cc_call_rec& outgoing) {
  cc_call_rec& incoming = *job.call;
  // The clear request must go out for the outgoing call, so the job is turned to it for that long.
  // Turning back matters, as the callers go on with the incoming call.
  job.turn_to(outgoing);
  cc_snd_to_ns(job, NS_CLEAR_RQ, {.cause = Cause::channel_unavailable});
  outgoing.cc_set_state(CallState::release_request);
  job.turn_to(incoming);
}

// Whether the call that has the offered channel gives it up. If neither insists, the network's call wins.
bool gives_way(Job& job, cc_call_rec& rival) {
  const bool demanded = job.channels.exclusive;
  if (job.access->network_side()) {
    // On the network side a call yields just to a demand, and while it is still fresh: it does not
    // insist itself, came straight from idle and has sent no answer.
    return demanded && !rival.channels.exclusive && rival.previous_state == CallState::idle &&
           rival.answers_sent == 0;
  }
  if (rival.state != CallState::call_initiated || !job.parameters().resolves_collisions) return false;
  if (rival.channels.exclusive && demanded) release_colliding_call(job, rival);
  // If neither insists, or the incoming call alone does, the rival yields. If both insist, the
  // rival has just been released and yields too. If the rival alone insists, it keeps the channel.
  return demanded || !rival.channels.exclusive;
}

// Leaves in the job the offered channel if the call can have it, or 0 if another must be found.
bool settle_offered_channel(Job& job) {
  ChannelChoice& offer = job.channels;
  const cc_b_chan_rec* const channel = job.access->channel(offer.first());
  if (channel == nullptr) return refuse(job, Cause::channel_unavailable);
  if (cc_call_rec* const rival = channel->active) {
    if (gives_way(job, *rival)) {
      // The channel is taken from the rival first, since choose_channel gives it to the new call
      // right afterwards.
      cc_reset_call_b_chan(*job.access, *rival);
    } else if (offer.exclusive) {
      return refuse(job, Cause::channel_unavailable);
    } else {
      offer.numbers[0] = 0;
    }
  } else if (channel->in_use() && job.access->network_side() && !offer.exclusive) {
    // The channel has no active call but is still in use, so a mere preference is not worth it and
    // another is sought. An exclusive offer keeps it.
    offer.numbers[0] = 0;
  }
  return true;
}

bool choose_channel(Job& job) {
  ChannelChoice& offer = job.channels;
  // The call may go on with no channel at all, and then nothing is reserved for it.
  if (offer.selection == ie::channel::none && job.access->has(CallOption::accept_without_channel))
    return true;
  if (offer.first() != 0 && !settle_offered_channel(job)) return false;
  // Tested again, because settling the offer may have set it to 0 to ask for another channel.
  if (offer.first() != 0) {
    cc_alloc_chan_list(job);
  } else if (!cc_find_free_b_chan(job)) {
    return refuse(job, Cause::no_channel_available);
  }
  job.call->channels.exclusive = offer.exclusive;
  if (job.access->has(CallOption::always_name_channel)) offer.tell_network = true;
  return true;
}

// The rate at which the B channel starts is the one that the caller asked for.
Layer1Info offered_layer_1(const Job& job, Layer1Info info, std::optional<Progress> progress) {
  // The limit must be applied before the line rate is copied from the user rate, or the line would
  // start at the higher rate.
  if (limits_rate(*job.access, progress)) info.user_rate = Layer1Info::rate_56k;
  info.line_rate = info.user_rate;
  return info;
}

void put_parties(UserPrimitive& indication, const Party& calling, const Party& called) {
  indication.put(ConnIn::calling_presentation, calling.presentation);
  indication.put(ConnIn::calling_type, calling.type);
  indication.put(ConnIn::calling_plan, calling.plan);
  indication.put(ConnIn::calling_screening, calling.screening);
  indication.put(ConnIn::called_type, called.type);
  indication.put(ConnIn::called_plan, called.plan);
  indication.append_address(ConnIn::calling_length, calling);
  indication.append_address(ConnIn::called_length, called);
}

UserPrimitive cc_build_conn_in(Job& job, const Party& called) {
  cc_call_rec& call = *job.call;
  const OfferedService offer = job.variant->check_service(job.ns);
  const std::optional<Progress> progress = cc_read_progress_ind_from_ns(job);
  // Reading the progress may already have changed the rate in call.layer_1, which this line
  // replaces as a whole. That is why the progress is handed on and its limit applied once more.
  call.layer_1 = offered_layer_1(job, offer.layer_1, progress);
  // Must be set before the user-user element is read below, which gives nothing otherwise. The
  // user's later messages are judged by it as well.
  call.uui_allowed = job.parameters().uui && job.has(Ie::user_user);

  UserPrimitive indication{ConnIn::texts};
  // A mere report shows the service and channels as offered, since the call has reserved none; a
  // real call shows its own.
  indication.put(ConnIn::service, job.set_up_report ? offer.id : call.profile->id);
  indication.put(ConnIn::entry_data, job.access->entry.data_byte);
  indication.put(ConnIn::interworking, offer.interworking);
  indication.put(ConnIn::sending_complete, job.has(Ie::sending_complete));
  indication.put(ConnIn::unused_mark, nil_byte);
  indication.cc_put_layer_1_info_from_temp(ConnIn::layer1, call.layer_1);
  indication.cc_write_call_chan_list_to_acu(ConnIn::channels, job.access->id,
                                            job.set_up_report ? job.channels : call.channels);
  indication.cc_store_progress_ind(ConnIn::progress, progress);
  // The variable parts are appended one behind another, so the order of these calls settles where
  // each text lies.
  put_parties(indication, cc_read_calling_nb_from_ns(job), called);
  indication.append_uui(ConnIn::uui_protocol, cc_read_uui_from_ns(job));
  indication.cc_store_display(ConnIn::display, job);
  indication.cc_store_ext_data_in_acu_prim(job,
                                           {cc_read_ext_llc_from_ns(job), cc_read_ext_facility_from_ns(job)});
  return indication;
}

// The call reserves nothing, and the refusal that routing has recorded releases it.
void report_set_up(Job& job) {
  if (!job.user.takes_calls()) return;
  const UserPrimitive report = cc_build_conn_in(job, cc_read_called_nb_from_ns(job));
  // Set after the report is built and just before it is sent, so that it reaches the management
  // SAPI outside any call. Turning the job back to the call then restores its own ids.
  job.user.sapi = acu::management_sapi;
  job.conn_id = call_independent_id;
  cc_snd_to_user(job, ACU_SETUP_REPORT_IN, report);
  job.turn_to(*job.call);
}

void cc_snd_auto_acu_alert_in(const Job& job) {
  using Layout = acu::AlertIn;
  UserPrimitive indication{Layout::texts};
  indication.put(Layout::kind, alerting_by_call_control);
  indication.put(Layout::signal, nil_byte);
  indication.cc_write_call_chan_list_to_acu(Layout::channels, job.access->id, job.call->channels);
  indication.cc_store_progress_ind(Layout::progress, {});
  cc_snd_to_user(job, ACU_ALERT_IN, indication);
}

void present(Job& job, const Party& called) {
  // Built even if the user takes no calls, because building also stores the layer 1 values and
  // uui_allowed in the call.
  const UserPrimitive indication = cc_build_conn_in(job, called);
  if (!job.user.takes_calls()) return;
  cc_snd_to_user(job, ACU_CONN_IN, indication);
  if (job.access->has(CallOption::report_alerting)) cc_snd_auto_acu_alert_in(job);
}

// An empty user-user element in an answer accepts the caller's offer of that service.
void answer_by_options(Job& job) {
  NsFields fields{.uui = cc_read_uui_from_ns(job)};
  if (fields.uui) fields.uui->bytes = {};
  // A packet call on the D channel gets no automatic answer. It waits in presented for the user,
  // like a call for which the options give no answer.
  if (job.call->profile->service == service::packet_on_d_channel ||
      !cc_snd_ns_call_proc_alert_conn(job, fields)) {
    job.call->cc_set_state(CallState::presented);
  }
}

// A terminal hears its tones through the channel long before the answer.
void let_terminal_hear_tones(const Job& job) {
  if (job.access->network_side() && job.call->is_voice()) switch_path(*job.access, *job.call);
}

bool may_get_digits(const Job& job) {
  return job.parameters().digits_after_set_up && !job.has(Ie::sending_complete);
}

bool must_collect_digits(const Job& job, const Party& called) {
  // With 4 digits expected and 2 in the set-up the call waits; with 4 it is presented at once. An
  // expected count of 0 never makes it wait.
  return may_get_digits(job) && !job.access->has(CallOption::overlap_to_user) &&
         called.digits().size() < job.access->expected_digits;
}

void begin_overlap_receiving(Job& job, const Party& called) {
  job.call->overlap_digits = Number{called.digits()};
  // The job gives its message away here, so the digits are taken before, and the caller returns
  // false to keep take_call from reading the set-up further.
  job.call->set_up.keep(std::move(job.received));
  cc_snd_to_ns(job, NS_SETUP_ACK_RQ);
  job.call->cc_set_state(CallState::overlap_receiving);
}

// False when the call has been turned away, or has to wait for digits.
bool cc_process_conn_in(Job& job) {
  // Comes before the choice of a channel, so that a diverted call takes none from another call.
  if (job.parameters().supplementary_services && job.access->diversion.active) {
    return refuse(job, Cause::normal_clearing);
  }
  if (!choose_channel(job)) return false;
  const Party called = cc_read_called_nb_from_ns(job);
  if (must_collect_digits(job, called)) {
    begin_overlap_receiving(job, called);
    return false;
  }
  present(job, called);
  return true;
}

}  // namespace

void take_call(Job& job) {
  if (job.set_up_report) return report_set_up(job);
  if (!cc_process_conn_in(job)) return;
  let_terminal_hear_tones(job);
  // From here the channel is settled. On the network side this also keeps the call from giving it
  // up to a later one in gives_way.
  job.call->channels.exclusive = job.channels.exclusive = true;
  if (may_get_digits(job) && job.access->has(CallOption::overlap_to_user) &&
      !job.access->has(CallOption::no_set_up_acknowledge)) {
    // The acknowledgement asks the network for the remaining digits, so the answers by option wait
    // until pass_digits_on sees the number complete.
    cc_snd_to_ns(job, NS_SETUP_ACK_RQ);
    job.call->cc_set_state(CallState::presented);
  } else {
    answer_by_options(job);
  }
}

void collect_digits(Job& job) {
  cc_call_rec& call = *job.call;
  const size_t expected = job.access->expected_digits;
  const bool complete = job.has(Ie::sending_complete);
  const os::ConstBytes digits = read_dialled_digits(job);
  call.overlap_digits.append(digits);
  // With 4 expected and 12 collected, a message with 34 makes 4 and goes on. Sending complete ends
  // the wait however few there are, while a message with neither digits nor that mark is passed
  // over.
  if (!complete && (digits.empty() || call.overlap_digits.size() < expected)) return;
  if (!call.set_up) return;  // an error has stepped a presented call back to here
  if (!complete) call.cc_set_state(CallState::presented_after_overlap);

  // From here the job holds the stored set-up instead of the message with the digits, so whatever
  // is needed from the latter has been read above. The displays are read again for the same
  // reason.
  job.hold(call.set_up.take());
  cc_read_display_from_ns(job);
  Party called = cc_read_called_nb_from_ns(job);
  const bool cut = job.access->has(CallOption::cut_to_expected_digits);
  // The collected digits replace the set-up's number, while its type and plan stay. With 4
  // expected and 123456 collected, cutting gives 1234.
  called.number = Number{os::slice(call.overlap_digits.bytes(), 0, cut ? expected : longest_number)};
  present(job, called);
  answer_by_options(job);
}

void pass_digits_on(Job& job) {
  using Layout = acu::DigitIn;
  const bool complete = job.has(Ie::sending_complete);
  const os::ConstBytes digits = read_dialled_digits(job);
  // A completion without digits is still passed on, with a count of 0, so that the user learns
  // that the number has ended.
  if (complete || !digits.empty()) {
    UserPrimitive indication{Layout::texts};
    indication.put(Layout::sending_complete, complete);
    indication.put(Layout::digit_count, digits.size());
    indication.append(digits);
    cc_snd_to_user(job, ACU_DIGIT_IN, indication);
  }
  if (job.access->network_side() && job.has(Ie::keypad))
    cc_snd_to_user(job, ACU_INFORMATION_IN, build_information(job));
  // Once the number is complete the call is answered as the options say. If that gives no answer,
  // the path is switched here, so that the terminal can hear tones while the user decides.
  if (complete && !cc_snd_ns_call_proc_alert_conn(job)) let_terminal_hear_tones(job);
}

}  // namespace brm::call_control
