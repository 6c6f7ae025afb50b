// The events that mean the same in every state of a call.
#include "brm_v/appl/cc/call/clearing.h"
#include "brm_v/appl/cc/call/dispatch.h"
#include "brm_v/appl/cc/call/facilities.h"
#include "brm_v/appl/cc/call/information.h"
#include "brm_v/appl/cc/call/management.h"

namespace brm::call_control {
namespace {

struct Reaction {
  Event event;
  Handler handle;
};

constexpr Reaction reactions[] = {
    {ACU_CLEAR_RQ, clear_for_user},
    {NS_CLEAR_IN, clear_for_network},
    {NS_CLEAR_CO, confirm_clearing},
    {NS_ERR_IN, take_network_error},
    {NS_RESTART_IN, restart_calls},
    {ACU_NOTIFY_RQ, notify_network},
    {NS_NOTIFY_IN, notify_user},
    {NS_FAC_IN, indicate_facility},
    {NS_FAC_CO, confirm_facility},
    {management_facility_request, serve_facility_without_call},
    {ACU_INIT_RQ, register_user},
    {ACU_SETPARM_RQ, confirm_parameters},
    {ACU_SS_SET_RQ, confirm_parameters},
    {loop_test_request, test_loop},
    {unsupported_management_request, refuse_management_request},
};

}  // namespace

bool cc_switch(Job& job) {
  if (job.event == ACU_FACILITY_RQ) return pass_facility_on(job);
  if (job.event == NS_INFO_IN) return pass_information_on(job);
  for (const Reaction& reaction : reactions) {
    if (reaction.event != job.event) continue;
    reaction.handle(job);
    return true;
  }
  return false;
}

}  // namespace brm::call_control
