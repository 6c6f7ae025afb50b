// A walk sends the configuration records one at a time, each after the confirmation of the one before. A
// restart first stops and resets a module's accesses, step by step, and then walks again. Each step
// travels in the message that answered the last, so that a shortage of messages cannot stall either.
#include "brm_v/appl/init/sm/sm.h"

#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/server.h"
#include "brm_v/appl/init/sm/parameters.h"
#include "brm_v/appl/init/sm/requests.h"
#include "brm_v/appl/init/timer.h"
#include "brm_v/appl/init/trace.h"
#include "platform/rtos.h"

namespace brm {

std::array<bool, module_count> brm_card_reset;
std::array<bool, access_count> brm_reset_nai;

namespace {

enum class Phase : uint8_t { unconfigured, first_walk, configured, resetting, restart_walk };

// The only entity whose messages are ignored, its confirmations apart.
constexpr Entity silenced_entity{'0'};

// From the top of the stack down. Layer 1 is reset without being stopped.
constexpr Entity p_reset_config_descr[] = {Entity::cc, Entity::mns, Entity::mdl, Entity::mph};
constexpr size_t reset_step_count = std::size(p_reset_config_descr) * accesses_per_module;

Phase phase = Phase::unconfigured;

size_t next_descriptor = 0;
Entity sm_config_wait_entity_id = Entity::nil;
uint8_t sm_config_nb = 0;  // records not yet confirmed
Result sm_config_ret_code = Result::ok;
Entity sm_config_confirm_to = Entity::nil;

uint8_t reset_module = 0;
size_t reset_step = 0;

bool selected(const sm_config_entry& entry) {
  const bool for_adapter = entry.entity == Entity::appli;
  const uint8_t module = for_adapter ? entry.index : module_of(entry.index);
  if (phase == Phase::first_walk) return module_present(module);
  const bool restarting = for_adapter ? brm_card_reset[module] : brm_reset_nai[entry.index];
  return restarting && (module < modules_per_slot || module_present(module));
}

// False, with the carrier untouched, when no buffer is to be had.
bool sm_init_send(Msg& carrier, const sm_config_entry& entry) {
  if (carrier->buffer == nullptr) carrier->attach(alloc_buffer());
  if (carrier->buffer == nullptr) return false;
  carrier->buffer->bytes = {};
  carrier->resize(os::put_bytes(carrier->area(), 0, entry.record));
  sm_config_update(entry, carrier->data());
  carrier->header() = {.from = Entity::sm,
                       .to = entry.entity,
                       .code = phase == Phase::first_walk ? SM_SET_CONFIG_RQ : SM_RECONFIG_RQ};
  ++sm_config_nb;
  o_send_message(std::exchange(carrier, {}));
  return true;
}

Result sm_send_config_confirm(Msg carrier) {
  const std::array result{os::raw(sm_config_ret_code)};
  sm_set_update_par(parameter_config_result, result);
  if (!entity_to_server_access(sm_config_confirm_to)) return Result::failed;
  carrier = prepare_data_to_send(std::move(carrier), result.size());
  carrier->header() = {.from = Entity::sm, .to = sm_config_confirm_to, .code = SM_SET_CONFIG_CO};
  os::put_bytes(carrier->data(), 0, result);
  o_send_message(std::move(carrier));
  return Result::ok;
}

// Messages that wait in the FIFO hold the buffers, so the walk lines up behind them and awaits itself.
void repeat_descriptor_later(Msg carrier) {
  --next_descriptor;
  sm_config_wait_entity_id = Entity::sm;
  carrier->header() = {.from = Entity::sm, .to = Entity::sm};
  os_send_message(std::move(carrier));
}

// Goes on to the next record that needs a confirmation, or to the end.
void sm_init(Msg carrier) {
  while (next_descriptor < p_config.size()) {
    const sm_config_entry& entry = p_config[next_descriptor++];
    timer_delay(1);
    if (!selected(entry)) continue;
    if (entity_to_server_access(entry.entity) && !sm_init_send(carrier, entry)) {
      return repeat_descriptor_later(std::move(carrier));
    }
    if (entry.wait) {
      sm_config_wait_entity_id = entry.entity;
      return;
    }
  }
  if (sm_config_nb == 0 && sm_send_config_confirm(std::move(carrier)) != Result::ok) {
    print_trap(0x52, "sm", 570);
  }
  phase = Phase::configured;
  sm_config_wait_entity_id = Entity::nil;
  sm_forget_non_automatic_tei_entity();
}

// Each is a big-endian id, a length and the value.
void apply_update_values(FieldReader list) {
  constexpr size_t length_at = 2;
  constexpr size_t value_at = 3;
  for (; list.size() > value_at; list = list.from(value_at + list[length_at])) {
    if (list[length_at] != 0) sm_set_update_par(list.be16(0), list.bytes(length_at, SIZE_MAX));
  }
}

void start_walk(Msg msg, Phase walk) {
  if (const FieldReader data(msg->data()); data.size() > 0) {
    sm_config_confirm_to = Entity{data[0]};
    apply_update_values(data.from(1));
  }
  if (sm_init_update_par() != Result::ok) print_trap(0x51, "sm", 420);
  sm_report_init();
  phase = walk;
  next_descriptor = 0;
  sm_config_nb = 0;
  sm_config_ret_code = Result::ok;
  sm_init(std::move(msg));
}

// Tells whether the entity has accepted its record.
bool count_confirmation(const stack_msg& msg) {
  --sm_config_nb;
  const bool accepted = Result{FieldReader{msg.area()}[0]} == Result::ok;
  if (!accepted) sm_config_ret_code = Result::failed;
  return accepted;
}

void take_confirmation(Msg msg) {
  if (sm_config_nb == 0) return;
  if (phase == Phase::configured) {  // for the last record, which the walk does not wait for
    const bool accepted = count_confirmation(*msg);
    const bool reported = sm_config_nb == 0 && sm_send_config_confirm(std::move(msg)) == Result::ok;
    if (!accepted && !reported) print_trap(0x52, "sm", 786);
  } else if (msg->from == sm_config_wait_entity_id) {
    if (!count_confirmation(*msg)) {
      rtl_printf("[ISN-APP] SM received SM_SET_CONFIG_CO NOK from %s nai %d\n", getEntity(msg->from),
                 msg->nai);
      print_trap(0x52, "sm", 523);
    }
    sm_init(std::move(msg));
  }
}

void sm_send_stop_or_reset_config_rq(Msg msg) {
  const bool stopped = msg->code == SM_STOP_CO;
  if (msg->code == SM_RESET_CONFIG_CO) ++reset_step;
  timer_delay(1);
  if (reset_step == reset_step_count) return start_walk(std::move(msg), Phase::restart_walk);

  const Entity entity = p_reset_config_descr[reset_step / accesses_per_module];
  msg->attach({});
  msg->header() = {
      .from = Entity::sm,
      .to = entity,
      .nai = static_cast<uint8_t>(first_access_of(reset_module) + reset_step % accesses_per_module),
      .code = stopped || entity == Entity::mph ? SM_RESET_CONFIG_RQ : SM_STOP_RQ};
  o_send_message(std::move(msg));
}

// The restart of a whole slot stops only its first module; the walk configures them all.
std::optional<uint8_t> module_to_stop(const stack_msg& request) {
  if (request.nai != nil_byte) return module_of(request.nai);
  const uint8_t first = first_module_in_slot_of(request.conn_id);
  for (uint8_t module = first; module < first + modules_per_slot; ++module) {
    if (module_present(module)) return module;
  }
  return std::nullopt;
}

void start_restart(Msg request) {
  copy_config_ram();
  const auto module = module_to_stop(*request);
  if (!module) {
    rtl_printf("[ISDN-APPL] MMC806_sm:No module exist to reset %.02x\n", request->conn_id);
    return start_walk(std::move(request), Phase::restart_walk);
  }
  phase = Phase::resetting;
  reset_module = *module;
  reset_step = 0;
  sm_send_stop_or_reset_config_rq(std::move(request));
}

}  // namespace

void sm(Msg msg) {
  const uint8_t code = msg->code;
  if (msg->from == silenced_entity && code != SM_SET_CONFIG_CO) return;

  if (code == SM_BUSY_IN || code == SM_BUSY_END_IN) {
    sm_resource_congestion(std::move(msg), code == SM_BUSY_IN ? SM_CONGESTION_ON : SM_CONGESTION_OFF);
  } else if (msg->from == Entity::appli && code == SM_RESTART_RQ) {
    start_restart(std::move(msg));
  } else if (phase == Phase::unconfigured) {
    start_walk(std::move(msg), Phase::first_walk);
  } else if (phase == Phase::resetting) {
    if (code == SM_STOP_CO || code == SM_RESET_CONFIG_CO) sm_send_stop_or_reset_config_rq(std::move(msg));
  } else if (msg->from == Entity::sm && sm_config_wait_entity_id == Entity::sm) {
    sm_init(std::move(msg));
  } else if (code == SM_SET_CONFIG_CO || code == SM_RECONFIG_CO) {
    take_confirmation(std::move(msg));
  } else {
    sm_serve_request(std::move(msg));
  }
}

void sm_var_init() {
  phase = Phase::unconfigured;
  sm_config_wait_entity_id = Entity::nil;
}

}  // namespace brm
