// The call state machine. Network signalling ends what stays unanswered, but for the display that answers a
// keypad hold or retrieve, which call control waits for itself.
#include "brm_v/appl/cc/call/clearing.h"
#include "brm_v/appl/cc/call/dispatch.h"
#include "brm_v/appl/cc/call/facilities.h"
#include "brm_v/appl/cc/call/incoming.h"
#include "brm_v/appl/cc/call/information.h"
#include "brm_v/appl/cc/call/outgoing.h"
#include "brm_v/appl/cc/call/suspension.h"

namespace brm::call_control {
namespace {

using enum CallState;

struct Transition {
  CallState state;
  Event event;
  Handler handle;
  bool VariantParameters::*needs = nullptr;
};

constexpr auto with_suspension = &VariantParameters::suspend_resume;
constexpr auto with_services = &VariantParameters::supplementary_services;

constexpr Transition transitions[] = {
    {idle, ACU_CONN_RQ, place_call},
    {idle, NS_CONN_IN, take_call},
    {idle, ACU_RESUME_RQ, request_resumption, with_suspension},
    {idle, ACU_FACILITY_RQ, register_diversion},

    {call_initiated, NS_SETUP_ACK_IN, begin_overlap_sending},
    {call_initiated, NS_CALL_PROC_IN, cc_process_ns_call_proc_in},
    {call_initiated, NS_PROGRESS_IN, cc_process_ns_progress_in},
    {call_initiated, NS_ALERT_IN, cc_process_ns_alert_in},
    {call_initiated, NS_CONN_CO, cc_process_ns_conn_co},

    {overlap_sending, ACU_DIGIT_RQ, send_digits},
    {overlap_sending, ACU_INFORMATION_RQ, cc_process_acu_information_rq},
    {overlap_sending, NS_CALL_PROC_IN, cc_process_ns_call_proc_in},
    {overlap_sending, NS_PROGRESS_IN, cc_process_ns_progress_in},
    {overlap_sending, NS_ALERT_IN, cc_process_ns_alert_in},
    {overlap_sending, NS_CONN_CO, cc_process_ns_conn_co},

    {proceeding, NS_PROGRESS_IN, take_progress_or_answer},
    {proceeding, NS_ALERT_IN, cc_process_ns_alert_in},
    {proceeding, NS_CONN_CO, take_answer},
    {proceeding, ACU_USER_INFO_RQ, cc_process_acu_user_info_rq},
    {proceeding, NS_USER_INFO_IN, cc_process_ns_user_info_in},

    {overlap_receiving, NS_INFO_IN, collect_digits},

    {presented, ACU_CALL_PROC_RQ, answer_with_proceeding},
    {presented, ACU_PROGRESS_RQ, answer_with_progress},
    {presented, ACU_ALERT_RQ, answer_with_alerting},
    {presented, ACU_CONN_RS, answer_with_connect},
    {presented, NS_INFO_IN, pass_digits_on},
    {presented, ACU_USER_INFO_RQ, cc_process_acu_user_info_rq},
    {presented, NS_USER_INFO_IN, cc_process_ns_user_info_in},

    {connect_request, NS_CONN_CO, cc_process_ns_conn_co},
    // Answered, but for the network's acknowledgement.
    {connect_request, ACU_USER_INFO_RQ, cc_process_acu_user_info_rq},
    {connect_request, NS_USER_INFO_IN, cc_process_ns_user_info_in},

    {active, ACU_USER_INFO_RQ, cc_process_acu_user_info_rq},
    {active, NS_USER_INFO_IN, cc_process_ns_user_info_in},
    {active, ACU_INFO_RQ, send_feature},
    {active, ACU_DIGIT_RQ, send_keypad},
    {active, ACU_INFORMATION_RQ, cc_process_acu_information_rq},
    {active, NS_CONN_CO, report_charging},
    {active, NS_HOLD_IN, indicate_hold_or_retrieve},
    {active, NS_RET_IN, indicate_hold_or_retrieve},
    {active, ACU_HOLD_RS, answer_hold_or_retrieve},
    {active, ACU_RET_RS, answer_hold_or_retrieve},
    {active, ACU_FACILITY_RQ, request_facility},
    {active, ACU_SUSPEND_RQ, request_suspension, with_suspension},

    {active, NS_HOLD_CO, take_late_facility_result, with_services},
    {active, NS_RET_CO, take_late_facility_result, with_services},

    {facility_pending, NS_HOLD_CO, take_facility_result, with_services},
    {facility_pending, NS_RET_CO, take_facility_result, with_services},
    {facility_pending, NS_FAC_DONE, take_facility_result, with_services},
    {facility_pending, ACU_FACILITY_RQ, cc_snd_acu_facility_co_reject, with_services},

    {suspend_request, NS_SUSPEND_CO, confirm_suspension, with_suspension},
    // The call is active until the network has parked it, but has its one request out.
    {suspend_request, ACU_USER_INFO_RQ, cc_process_acu_user_info_rq},
    {suspend_request, NS_USER_INFO_IN, cc_process_ns_user_info_in},
    {suspend_request, ACU_INFO_RQ, send_feature},
    {suspend_request, ACU_INFORMATION_RQ, cc_process_acu_information_rq},
    {suspend_request, ACU_DIGIT_RQ, send_keypad},
    {suspend_request, NS_CONN_CO, report_charging},
    {suspend_request, ACU_FACILITY_RQ, cc_snd_acu_facility_co_reject},
    {resume_request, NS_RESUME_CO, confirm_resumption, with_suspension},
    {diversion_pending, NS_REG_DONE, confirm_diversion, with_services},
    {disconnect_indication, ACU_CLEAR_RS, release_for_user},
};

const Transition* find_row(CallState state, Event event) {
  if (state == presented_after_overlap) state = presented;
  for (const Transition& row : transitions) {
    if (row.state == state && row.event == event) return &row;
  }
  return nullptr;
}

}  // namespace

// A wait for the network's answer takes nothing away from the state that the call waits in.
void cc_state_driven(Job& job) {
  const cc_call_rec& call = *job.call;
  const Transition* row = find_row(call.state, job.event);
  const bool meanwhile = row == nullptr && call.state == facility_pending;
  if (meanwhile) row = find_row(call.previous_state, job.event);
  if (row == nullptr || (row->needs != nullptr && !(job.parameters().*row->needs))) return;
  if (meanwhile) return serve_while_waiting(job, row->handle);
  row->handle(job);
}

}  // namespace brm::call_control
