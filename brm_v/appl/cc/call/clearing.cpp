#include "brm_v/appl/cc/call/clearing.h"

#include <algorithm>

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/facilities.h"
#include "brm_v/appl/cc/call/from_network.h"
#include "brm_v/appl/cc/call/from_user.h"
#include "brm_v/appl/cc/call/senders.h"
#include "brm_v/appl/cc/call/suspension.h"
#include "platform/rtos.h"

namespace brm::call_control {
namespace {

using acu::ClearCo;
using acu::ClearIn;

// The fields that both clearing requests have.
NsFields read_clearing(const Job& job) {
  return {.display = cc_read_display_from_acu(job, ClearCo::display),
          .charging = cc_read_charging_info_from_acu(job, ClearCo::charging),
          .extensions = cc_read_ext_parms_from_acu(job)};
}

// The fields that indication and confirmation share.
void describe_clearing(UserPrimitive& primitive, Job& job, ClearKind kind, Cause cause) {
  primitive.put(ClearCo::kind, kind);
  primitive.put(ClearCo::cause, cause);
  primitive.cc_store_charging_info(ClearCo::charging, cc_read_charging_info_from_ns(job));
  primitive.append_uui(ClearCo::uui_protocol, cc_read_uui_from_ns(job));
  primitive.cc_store_display(ClearCo::display, job);
  primitive.cc_store_ext_data_in_acu_prim(job, {.facility = cc_read_ext_facility_from_ns(job)});
}

ClearKind kind_of(Cause cause) { return cause == Cause::user_busy ? ClearKind::busy : ClearKind::hang_up; }

void indicate_clearing(Job& job) {
  cc_call_rec& call = *job.call;
  const Cause cause = cc_read_cause_from_ns(job);
  call.cause = os::raw(cause);
  if (call.state == CallState::proceeding && !job.has(Ie::user_user)) call.uui_allowed = false;
  UserPrimitive indication{ClearIn::texts};
  indication.put(ClearIn::signal, nil_byte);
  indication.cc_store_progress_ind(ClearIn::progress, cc_read_progress_ind_from_ns(job));
  describe_clearing(indication, job, kind_of(cause), cause);
  cc_snd_to_user(job, ACU_CLEAR_IN, indication);
}

void report_release(Job& job) {
  Cause cause = cc_read_cause_from_ns(job);
  if (cause == Cause::none) cause = Cause{job.call->cause};
  const bool lost = cause == Cause::link_busy || cause == Cause::link_congested;
  UserPrimitive confirmation{ClearCo::texts};
  describe_clearing(confirmation, job, lost ? ClearKind::lost : kind_of(cause), cause);
  cc_snd_to_user(job, ACU_CLEAR_CO, confirmation);
}

void tell_user_of_release(Job& job) {
  const cc_call_rec& call = *job.call;
  if (call.state == CallState::resume_request && job.parameters().suspend_resume) {
    refuse_resumption(job, Cause{});
  } else if (call.state == CallState::refused) {
    // A network that does not release a diverted call normally does not support the diversion.
    if (cc_read_cause_from_ns(job) != Cause::normal_clearing) job.access->diversion.active = false;
  } else if (call.state == CallState::disconnect_indication &&
             call.previous_state == CallState::overlap_receiving) {
    rtl_printf("cc_switc : 882 \n");
  } else if (call.state != CallState::overlap_receiving) {
    report_release(job);
  }
}

void step_back(Job& job, uint8_t letter, uint8_t diagnostic) {
  if (!job.user.takes_calls()) return;
  cc_snd_acu_err_in(job, letter, diagnostic);
  cc_retrieve_previous_state(job);
}

void cc_restart_chan_id(Job& job, cc_call_rec& call, bool tell_network) {
  job.turn_to(call);
  if (tell_network) cc_snd_to_ns(job, NS_DROP_RQ);
  if (job.user.takes_calls()) send_bare_clear(job, ClearKind::unspecified, Cause::restarted);
  cc_call_clear(job);
}

}  // namespace

void clear_for_user(Job& job) {
  NsFields fields = read_clearing(job);
  const uint8_t given = job.acu[ClearIn::cause];
  fields.cause = given != 0 ? cause_from_user(given) : Cause::normal_clearing;
  fields.progress = cc_read_progress_ind_from_acu(job, ClearIn::progress);
  if (job.parameters().uui) fields.uui = read_uui(job, ClearIn::uui_protocol, ClearIn::texts);
  job.call->cause = os::raw(fields.cause);
  if (cc_snd_to_ns(job, NS_CLEAR_RQ, fields)) job.call->cc_set_state(CallState::release_request);
}

void clear_for_network(Job& job) {
  const CallState state = job.call->state;
  if (state == CallState::release_request || state == CallState::disconnect_indication) return;
  if (state == CallState::overlap_receiving) {
    cc_snd_to_ns(job, NS_CLEAR_RS);
  } else if (job.user.takes_calls()) {
    indicate_clearing(job);
  }
  job.call->cc_set_state(CallState::disconnect_indication);
}

void release_for_user(Job& job) {
  NsFields fields = read_clearing(job);
  fields.uui = read_uui_if_allowed(job, ClearCo::uui_protocol, ClearCo::texts);
  cc_snd_to_ns(job, NS_CLEAR_RS, fields);
}

void confirm_clearing(Job& job) {
  if (job.user.takes_calls()) tell_user_of_release(job);
  cc_call_clear(job);
}

void take_network_error(Job& job) {
  const cc_call_rec& call = *job.call;
  const uint16_t letter = job.acu.le16(0);
  const uint16_t diagnostic = job.acu.le16(sizeof letter);
  switch (letter <= UINT8_MAX ? NsError(letter) : NsError{}) {
    case NsError::facility_refused:
      if (diagnostic == NS_INFO_RQ) return;
      if (job.user.takes_calls() && job.parameters().supplementary_services &&
          call.last_ns_code == NS_FAC_RQ) {
        return cc_build_and_snd_acu_facility_co(job, Cause::wrong_state, call.channels.first());
      }
      [[fallthrough]];
    case NsError::not_allowed:
    case NsError::not_possible: return step_back(job, letter, call.last_acu_code);
    case NsError::call_lost_g:
    case NsError::call_lost_h:
    case NsError::call_lost_i:
    case NsError::call_lost_k:
    case NsError::link_lost:
      if (job.user.takes_calls()) job.cc_set_acu_error(ClearKind::lost, Cause::no_call);
      return cc_call_clear(job);
    case NsError::congested:
      if (job.user.takes_calls()) cc_snd_acu_err_in(job, acu_error::congested, 0);
      return;
    default: return step_back(job, letter, diagnostic);
  }
}

void restart_calls(Job& job) {
  using namespace ie::restart;
  const uint8_t scope = job.element(Ie::restart)[restart_class];
  if (!job.parameters().restarts ||
      (scope != indicated_channels && scope != single_interface && scope != all_interfaces))
    return;

  ChannelChoice& channels = job.channels;
  if (scope == indicated_channels) {
    cc_read_chan_id_from_ns(job);
    channels.tell_network = true;
  }
  const bool every_call = channels.selection == ie::channel::any;
  const os::ConstBytes listed = until_terminator(std::span{channels.numbers}.first(ChannelList::most));
  if (!every_call && listed.empty()) channels.selection = ie::channel::none;

  for (cc_call_rec& call : job.access->calls) {
    const bool affected =
        every_call || std::find(listed.begin(), listed.end(), call.channels.first()) != listed.end();
    if (affected && call.state != CallState::idle) cc_restart_chan_id(job, call, scope != all_interfaces);
  }
  job.call = nullptr;
  job.conn_id = call_independent_id;
  cc_snd_to_ns(job, NS_RESTART_RS, {.restart_class = scope});
}

void cc_retrieve_previous_state(Job& job) {
  job.call->state = job.call->previous_state;
  if (job.call->state != CallState::idle) return;
  send_bare_clear(job, ClearKind::never_began, Cause::none);
  cc_call_clear(job);
}

}  // namespace brm::call_control
