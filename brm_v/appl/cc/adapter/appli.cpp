#include "brm_v/appl/cc/adapter/appli.h"

#include "brm_v/appl/cc/adapter/indications.h"
#include "brm_v/appl/cc/adapter/kp_msg.h"
#include "brm_v/appl/cc/adapter/network_check.h"
#include "brm_v/appl/cc/adapter/requests.h"
#include "brm_v/appl/init/acu_codes.h"
#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/device.h"
#include "brm_v/appl/init/ipc.h"
#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/server.h"
#include "brm_v/appl/init/sm/sm.h"
#include "brm_v/appl/init/timer.h"
#include "brm_v/appl/init/trace.h"
#include "platform/rtos.h"
#include "platform/t1_state.h"

namespace brm {
namespace {

// The numbers are the event ids. The spare ones hold a cell but are never started.
enum Timer : uint8_t {
  confirm_timer = 2,
  first_spare_timer,
  restart_timer,
  t1_poll_timer,
  version_timer,
  second_spare_timer,
  timer_count,
};

constexpr uint32_t timer_ms[timer_count] = {0, 0, 75, 300, 1000, 500, 2000, 1000};

constexpr uint8_t version[] = {0x13, 0x11, 0x20, 0x04, 0x22, 0x68, 0x00, 0x00};
constexpr size_t short_report_end = kp_msg_hdr::size + 2;
constexpr uint32_t slot_reset_ticks = 5;

// Each holds a message, and the restarts that they wait for need some too.
constexpr size_t most_waiting_restarts = 64;

constinit std::array<EntityTimer, timer_count> timers;
constinit Reassembly reassembly;

bool appl_init_flag = false;
Result chk_op_result = Result::ok;  // after a refusal the MP is ignored for good
uint8_t last_configured_module = 0;
std::array<bool, access_count> handshake_appl_kp{};  // complete: call messages pass
// The version is repeated until the MP has sent both its initialisation request and its parameters, or a
// refusal has ended the wait.
std::array<bool, module_count> save_nai_for_initial{};
// Which of the MP's two answers have come since the module's record, in whichever order.
std::array<bool, module_count> init_answered{};
std::array<bool, module_count> parameters_answered{};
bool confirm_held = false;  // the confirmation fell due before the parameters, and is timed again from them

// The first configuration counts as a restart, which a request must not cut short.
bool brm_restart = true;
constinit MsgQueue waiting_restarts;
uint16_t restart_lpm_port = 0;
uint8_t restart_conn_id = 0;

uint8_t slot1_pre_status = 0;
uint8_t slot2_pre_status = 0;

void start(Timer timer) { timers[timer].start(timer_ms[timer], timer); }

void set_for_both_accesses(std::array<bool, access_count>& flags, uint8_t module, bool value) {
  flags[first_access_of(module)] = flags[first_access_of(module) + 1] = value;
}

void mark_restarting(uint8_t module, bool restarting) {
  brm_card_reset[module] = restarting;
  set_for_both_accesses(brm_reset_nai, module, restarting);
}

void send_version(uint8_t module) {
  restart_lpm_port = physical_port_to_logical(first_access_of(module));
  restart_conn_id = 0;
  kp_msg frame(os::Task::config, restart_lpm_port, KP_VERSION_INFO);
  frame.send_whole(frame.copy(kp_msg_hdr::size, version));
}

void confirm_configuration(Msg msg, uint8_t nai_field, uint8_t module, Result result) {
  constexpr uint8_t status = 10;
  const std::array data{os::raw(result), status, os::raw(Entity::appli)};
  const bool restarting = module < module_count && brm_card_reset[module];
  msg = prepare_data_to_send(std::move(msg), data.size());
  os::put_bytes(msg->data(), 0, data);
  msg->nai = nai_field;
  msg->sapi = nil_byte;
  forward(std::move(msg), Entity::appli, Entity::sm, restarting ? SM_RECONFIG_CO : SM_SET_CONFIG_CO);
}

bool allocate_timers() {
  if (appl_init_flag) return true;
  for (const Timer timer :
       {confirm_timer, first_spare_timer, t1_poll_timer, version_timer, second_spare_timer}) {
    if (!timers[timer].allocate(Entity::appli)) return false;
  }
  return true;
}

Network network_in(FieldReader record) {
  return {record.le16(appli_config_rec::country), record[appli_config_rec::network_operator]};
}

// The confirmation waits for the MP's answer, which is how the MP paces the walk.
void configure_module(Msg msg) {
  const FieldReader record(msg->area());
  const uint8_t module = record[appli_config_rec::module];
  reassembly.abandon();
  if (module < module_count) set_for_both_accesses(handshake_appl_kp, module, false);

  const bool one_network = network_in(record) == network_in(record.from(appli_config_rec::second_access));
  if (module >= module_count || !one_network || !allocate_timers()) {
    const uint8_t nai = msg->nai;
    return confirm_configuration(std::move(msg), nai, module, Result::failed);
  }
  appl_init_flag = true;
  last_configured_module = module;
  save_nai_for_initial[module] = true;
  init_answered[module] = false;
  parameters_answered[module] = false;
  confirm_held = false;
  send_version(module);
  start(version_timer);
}

void start_service() {
  ioctl_set_int_flag(0);
  ioctl_mask_or_unmask_isac_int(nil_byte, false);
  for (uint8_t module = 0; module < module_count; ++module) {
    mark_restarting(module, false);
    if (!module_present(module)) continue;
    ioctl_turn_on_led(module);
    set_for_both_accesses(handshake_appl_kp, module, true);
  }
  rtl_printf("\n########## QP5300 ISDN START ########## \n\n\n");
  brm_restart = false;
  kp_msg(os::Task::config, std::exchange(restart_lpm_port, 0), ACU_RESTART_CO,
         std::exchange(restart_conn_id, 0))
      .send_whole(short_report_end);
}

void take_out_of_service(uint8_t module) {
  mark_restarting(module, true);
  set_for_both_accesses(handshake_appl_kp, module, false);
  ioctl_turn_off_led(module);
}

void reset_slot(uint8_t nai) {
  const uint8_t slot_index = slot_index_of(nai);
  rtl_printf("\n######### BRM restarting (slot %d) #########\n", slot_index);
  const uint8_t first = first_module_in_slot_of(nai);
  for (uint8_t module = first; module < first + modules_per_slot; ++module) {
    if (module_present(module)) take_out_of_service(module);
  }
  ioctl_reset_all_isac(slot_index);
  ioctl_sys_reset(true);
  timer_delay(slot_reset_ticks);
  ioctl_sys_reset(false);
}

void reset_module(uint8_t module) {
  print_tag();
  rtl_printf("\n######### BRM restarting (module %d) #########\n", module);
  ioctl_mask_or_unmask_isac_int(first_access_of(module), true);
  ioctl_mask_or_unmask_isac_int(first_access_of(module) + 1, true);
  take_out_of_service(module);
}

// A request without a connection is for the whole slot.
void isdn_reset_config_start(Msg request, uint16_t port) {
  brm_restart = true;
  restart_lpm_port = port;
  restart_conn_id = request->conn_id;
  if (request->conn_id == nil_byte) {
    reset_slot(request->nai);
    request->conn_id = std::exchange(request->nai, nil_byte);
  } else {
    reset_module(module_of(request->nai));
    request->nai = first_access_of(module_of(request->nai));
  }
  forward(std::move(request), Entity::appli, Entity::sm, SM_RESTART_RQ);
}

void request_restart(uint16_t port, uint8_t nai, uint8_t conn_id) {
  Msg request =
      waiting_restarts.size() < most_waiting_restarts ? alloc_msg({.nai = nai, .conn_id = conn_id}) : Msg{};
  if (!request) return print_trap(9, "format_kp_stack", 300);
  if (!brm_restart && waiting_restarts.empty()) return isdn_reset_config_start(std::move(request), port);
  {
    const Guard guard(sem_server_init);
    waiting_restarts.push(std::move(request));
  }
  if (!timers[restart_timer].running()) {
    timers[restart_timer].allocate(Entity::appli, nai, nil_byte, conn_id);
    start(restart_timer);
  }
}

Msg next_waiting_restart() {
  const Guard guard(sem_server_init);
  return waiting_restarts.pop();
}

void resume_restarts() {
  Msg request = brm_restart ? Msg{} : next_waiting_restart();
  waiting_restarts.empty() ? timers[restart_timer].release() : start(restart_timer);
  if (!request) return;
  const uint16_t port = physical_port_to_logical(request->nai);
  isdn_reset_config_start(std::move(request), port);
}

// One timer repeats the version for every module. Answers for a module whose record has not yet come leave
// it running while the module configured last still waits; after a refusal the MP is not heard again, so no
// module configured so far waits any longer. True when the repeats stop.
bool stop_versions(uint8_t module, bool refused) {
  save_nai_for_initial[module] = false;
  if (!refused && save_nai_for_initial[last_configured_module]) return false;
  save_nai_for_initial[last_configured_module] = false;
  timers[version_timer].stop();
  rtl_printf("\n[ISDN] INIT_TIME_OUT stop");
  if (std::exchange(confirm_held, false)) start(confirm_timer);
  return true;
}

// Notes one of the two answers. True only for the one that completes them, not for a copy.
bool completes_answers(std::array<bool, module_count>& answered, const std::array<bool, module_count>& other,
                       uint8_t module) {
  return !std::exchange(answered[module], true) && other[module];
}

// Every request, a copy too, is answered and times the confirmation 75 ms on. Either way the stop line
// follows the 68: here when the parameters came first, and before the 69 when they come second.
void answer_initialisation(uint16_t port, uint8_t module) {
  const bool completes = completes_answers(init_answered, parameters_answered, module);
  kp_msg(os::Task::config, port, ACU_INIT_CO).send_whole(short_report_end);
  start(confirm_timer);
  start(t1_poll_timer);
  if (completes) stop_versions(module, false);
}

// Parameters that complete the two answers stop the repeats before the check, whose lines follow; a refusal
// prints nothing there, so a stop that waits for it keeps the same order. Parameters that come first leave
// the version repeated until the initialisation request, unless the check refuses them.
void answer_parameters(FieldReader request, uint16_t port, uint8_t module) {
  const bool completes = completes_answers(parameters_answered, init_answered, module);
  const bool stopped = completes && stop_versions(module, false);
  chk_op_result = chk_operator_network(request, module);
  if (chk_op_result != Result::ok) {
    if (!stopped) stop_versions(module, true);
    rtl_printf("\n[ISDN] BRI SERVICE is not available");
  }

  kp_msg answer(os::Task::config, port, ACU_SETPARM_CO);
  answer.put(kp_msg_hdr::size, os::raw(chk_op_result));
  size_t end = short_report_end;
  for (const NetworkRow& row : enabled_networks) {
    end = answer.copy(
        end, std::array<uint8_t, 4>{os::high_byte(row.network.country), os::low_byte(row.network.country),
                                    row.network.network_operator, row.enabled});
  }
  answer.send_whole(end);
}

void format_kp_stack(FieldReader frame) {
  const auto message = reassembly.add(frame);
  if (!message || chk_op_result != Result::ok) return;
  const uint16_t port = message->le16(kp_msg_hdr::port);
  const uint8_t code = (*message)[kp_msg_hdr::code];
  const auto nai = logical_port_to_physical(port);
  if (!nai) return;

  if (code == ACU_RESTART_RQ) {
    request_restart(port, *nai, (*message)[kp_msg_hdr::conn_id]);
  } else if (handshake_appl_kp[*nai]) {
    o_send_message(build_acu_request(*message, *nai));
  } else if (appl_init_flag && code == ACU_INIT_RQ) {
    answer_initialisation(port, module_of(*nai));
  } else if (appl_init_flag && (code == ACU_SETPARM_RQ || code == ACU_SS_SET_RQ)) {
    answer_parameters(*message, port, module_of(*nai));
  }
}

void poll_t1_states() {
  const uint8_t slot1 = slot1_act_state;
  const uint8_t slot2 = slot2_act_state;
  if (slot1 != slot1_pre_status || slot2 != slot2_pre_status) {
    kp_msg report(os::Task::config, physical_port_to_logical(nai_info), KP_T1_ACT_STATUS);
    report.put(kp_msg_hdr::segment, slot1);
    report.put(kp_msg_hdr::size, slot2);
    report.send_whole(short_report_end);
    slot1_pre_status = slot1;
    slot2_pre_status = slot2;
  }
  start(t1_poll_timer);
}

void repeat_versions() {
  rtl_printf("[ISDN] INIT_TIME_OUT restart\n");
  for (uint8_t module = 0; module < module_count; ++module) {
    if (save_nai_for_initial[module]) send_version(module);
  }
  start(version_timer);
}

// The lower entities' records carry the parameters, so the walk waits for them while the version is repeated.
void confirm_or_hold(Msg expiry) {
  if (save_nai_for_initial[last_configured_module]) {
    confirm_held = true;
    return;
  }
  confirm_configuration(std::move(expiry), last_configured_module, last_configured_module, Result::ok);
}

void take_expiry(Msg expiry) {
  if (expiry->code >= timer_count || !timers[expiry->code].accept(*expiry)) return;
  switch (expiry->code) {
    case confirm_timer: return confirm_or_hold(std::move(expiry));
    case restart_timer: return resume_restarts();
    case t1_poll_timer: return poll_t1_states();
    case version_timer: return repeat_versions();
    default: return;
  }
}

}  // namespace

void appli(Msg msg) {
  switch (msg->from) {
    case Entity::mp:
      return format_kp_stack(FieldReader{os::slice(msg->area(), 0, msg->size() + kp_frame_slack)});
    case Entity::timer: return take_expiry(std::move(msg));
    case Entity::cc:
    case Entity::acu:
      if (appl_init_flag) format_stack_kp(*msg);
      return;
    case Entity::sm:
      if (msg->code == SM_SET_CONFIG_RQ || msg->code == SM_RECONFIG_RQ)
        return configure_module(std::move(msg));
      if (msg->code == SM_SET_CONFIG_CO && appl_init_flag) start_service();
      return;
    default: return;
  }
}

void appli_var_init() { appl_init_flag = false; }

void appli_var_release() {
  for (EntityTimer& timer : timers) timer.release();
  waiting_restarts.clear();
  appl_init_flag = false;
}

}  // namespace brm
