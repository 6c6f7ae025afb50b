/*
 * Sorts the messages for call control by sender. System management is served at any time, while
 * everything else is dropped until a first configuration request has set cc_init_flag. Timer
 * messages end a display wait. The rest go to cc_process, or are held while there is congestion
 * and served later.
 */
#include "brm_v/appl/cc/call/call_control.h"

#include "brm_v/appl/cc/call/config.h"
#include "brm_v/appl/cc/call/dispatch.h"
#include "brm_v/appl/cc/call/facilities.h"
#include "brm_v/appl/cc/call/held_requests.h"
#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/server.h"

namespace brm {
namespace {

using namespace call_control;

// What a confirmation writes over the start of its request.
struct Confirmation {
  static constexpr size_t verdict = 0, reason = 1, entity = 2;
};

bool cc_init_flag = false;  // a configuration has arrived, accepted or not

void confirm(Msg request, SmCode code, Result verdict) {
  FieldWriter data{request->area()};
  data.put(Confirmation::verdict, os::raw(verdict));
  data.put(Confirmation::entity, os::raw(Entity::cc));
  forward(std::move(request), Entity::cc, Entity::sm, code);
}

void configure(Msg request) {
  // The flag is set before the record is judged, so only the first request since cc_var_init calls
  // cc_reset_op_idx, even if it is then refused.
  if (!std::exchange(cc_init_flag, true)) cc_reset_op_idx();
  const bool first_time = request->code == SM_SET_CONFIG_RQ;
  const FieldReader record{request->data()};
  ConfigResult result = first_time ? cc_build_object(record) : ConfigResult::accepted;
  if (result == ConfigResult::accepted) result = cc_config(record);
  // `record` looks into the same message, so it must have been read before the confirmation
  // overwrites its first bytes.
  FieldWriter{request->area()}.put(Confirmation::reason, os::raw(result));
  confirm(std::move(request), first_time ? SM_SET_CONFIG_CO : SM_RECONFIG_CO,
          result_of(result == ConfigResult::accepted));
}

void serve_system_management(Msg request) {
  const uint8_t nai = request->nai;
  switch (request->code) {
    case SM_SET_CONFIG_RQ:
    case SM_RECONFIG_RQ: return configure(std::move(request));
    case SM_RESET_CONFIG_RQ:
      drop_held_requests(nai);
      ph_d_sx_reset_channels(nai);
      return confirm(std::move(request), SM_RESET_CONFIG_CO, cc_reset_config(nai));
    case SM_CONGESTION_OFF: return serve_held_requests();
    case SM_STOP_RQ: return forward(std::move(request), Entity::cc, Entity::sm, SM_STOP_CO);
    default: break;
  }
}

}  // namespace

void cc(Msg msg) {
  if (msg->from == Entity::sm) return serve_system_management(std::move(msg));
  if (!cc_init_flag) return;
  if (msg->from == Entity::timer) return end_display_wait(*msg);
  // Requests held earlier get their turn first, so that the new message does not overtake them.
  serve_held_requests();
  if (!hold_while_congested(msg)) cc_process(std::move(msg));
}

void cc_var_init() {
  cc_init_flag = false;
  forget_accesses();
}

void cc_var_release() {
  release_held_requests();
  if (const cc_na_rec* const access = cc_del_tree()) cc_dec_net_idx(access->network_index);
}

}  // namespace brm
