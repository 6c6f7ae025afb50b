#include "isdn_kit/management.h"

#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/server.h"

namespace brm {
namespace {

bool configure(stack_msg& request, const LayerManagement& layer) {
  const os::Bytes record = request.data();
  if (record.size() < layer.record_size) return false;
  request.nai = record[AccessConfig::access];
  const AccessMode mode{record[layer.mode_at]};
  if (request.nai >= access_count || (mode != AccessMode::user && mode != AccessMode::network)) return false;
  return layer.configure({request.nai, mode, record, request.code == SM_RECONFIG_RQ});
}

// The request itself goes back, so that an answer never fails for want of a message.
void confirm(Msg request, SmCode code, os::ConstBytes data = {}) {
  Msg answer = prepare_data_to_send(std::move(request), data.size());
  os::put_bytes(answer->data(), 0, data);
  reply(std::move(answer), code);
}

}  // namespace

void serve_system_management(Msg request, const LayerManagement& layer) {
  const uint8_t code = request->code;
  if (code == SM_SET_CONFIG_RQ || code == SM_RECONFIG_RQ) {
    const uint8_t result[] = {os::raw(result_of(configure(*request, layer)))};
    confirm(std::move(request), code == SM_RECONFIG_RQ ? SM_RECONFIG_CO : SM_SET_CONFIG_CO, result);
  } else if (code == SM_STOP_RQ || code == SM_RESET_CONFIG_RQ) {
    if (request->nai < access_count) layer.stop(request->nai);
    confirm(std::move(request), code == SM_STOP_RQ ? SM_STOP_CO : SM_RESET_CONFIG_CO);
  }
}

}  // namespace brm
