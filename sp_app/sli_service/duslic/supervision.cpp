#include "sp_app/sli_service/duslic/supervision.h"

#include "sp_app/core/line_power.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"
#include "sp_app/sli_service/duslic/agent.h"
#include "sp_app/sli_service/duslic/bring_up.h"
#include "sp_app/sli_service/duslic/cid_sender.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/events.h"
#include "sp_app/sli_service/duslic/host.h"
#include "sp_app/sli_service/duslic/lamp.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/stations.h"

namespace sp::dxt {
namespace {

using Flag = AgentRequest::Flag;

constexpr uint8_t ticks_between_requests = 5;  // of 100 ms
constexpr uint8_t most_tries = 5;
constexpr Nanoseconds controller_reset_time = milliseconds(50);

constinit PerModule<uint8_t> INIT_FAIL_COUNTER;
constinit PerModule<uint8_t> RECOVER_FAIL_COUNTER;
constinit PerModule<Chip> DXT_REINIT_REQ_CHIP;

bool may_try_again(uint8_t& failures) {
  if (++failures < most_tries) {
    rtl_printf("\r\n[SLI INIT RECOVERY] REINITIAL..");
    return true;
  }
  failures = 0;
  return false;
}

void start_afresh(Module module) {
  AgentRequest& request = DXT_INITIAL_AGENT_REQUEST;
  if (request.module == module) request.outdated = true;

  UNI_INIT_END[module] = InitState::under_way;
  ini_porttb_slot(module);
  for (const HwPort port : ports_of(module)) {
    start_activity_afresh(Line(port));
    dxt_error_info[port] = {};
    dxt_dtmf_buf[port].clear();
  }
  sli_init_trigger_timer = ticks_between_requests;
}

// Only the module that asked collects a result, so one that is not awaited would block the agent for good.
bool is_awaited(const AgentRequest& request) {
  const Module module = request.module;
  return !request.outdated && is_fitted(module) && LP_CARD_STS[module.slot()] && POWER_SLOT[module.slot()] &&
         UNI_INIT_END[module] == InitState::under_way;
}

void take_result(Module module, bool succeeded) {
  if (succeeded) {
    INIT_FAIL_COUNTER[module] = 0;
    sli_init_trigger_timer = ticks_between_requests;
    register_line_interrupts();
    rtl_printf("\r\n[SP] SLOT:0x%02X LOC:0x%02X SLI INITIAL COMPLETE", module.slot().value, module.place());
    restore_lamps(module);
    UNI_INIT_END[module] = InitState::running;
  } else if (may_try_again(INIT_FAIL_COUNTER[module])) {
    UNI_INIT_END[module] = InitState::not_started;
  } else {
    UNI_INIT_END[module] = InitState::given_up;
    raise_card_alarm(module.slot());
  }
}

void consult_agent(Module module) {
  AgentRequest& request = DXT_INITIAL_AGENT_REQUEST;
  if (request.flag == Flag::finished && !is_awaited(request)) request.hand_over(Flag::idle);

  if (request.flag == Flag::idle) {
    request.module = module;
    request.outdated = false;
    request.hand_over(Flag::posted);
  } else if (request.flag == Flag::finished && request.module == module && is_awaited(request)) {
    take_result(module, request.succeeded);
    request.hand_over(Flag::idle);
  }
}

bool reload(Chip chip) {
  for (const uint16_t configuration : {controller_reset, uint16_t{0}}) {
    write_register(chip, Register::configuration, configuration);
    rtl_sleep(controller_reset_time);
  }
  return recovery_dxt_sli_chip(chip);
}

uint32_t restarts_of(Module module) {
  uint32_t restarts = 0;
  for (const Chip chip : chips_of(module)) restarts += DXT_SLEEP_INFO[chip];
  return restarts;
}

// The first chip may restart once more while the second is loaded, and has then lost its settings again.
bool reload(Module module) {
  const uint32_t restarts = restarts_of(module);
  bool sound = true;
  for (const Chip chip : chips_of(module)) sound &= reload(chip);
  return sound && restarts_of(module) == restarts;
}

// The chips share their reset line, so both are loaded again. They then report every closed loop anew.
void recover(Module module) {
  uni_reset_sleeping(module);
  rtl_printf("\r\n[SP DXT] SLOT:0x%02X LOC:0x%02X Recovery Start. Reason : SLEEP", module.slot().value,
             module.place());
  forget_line_events(module);
  put_off_caller_ids(module);

  const Chip restarted = DXT_REINIT_REQ_CHIP[module];
  if (reload(module)) {
    RECOVER_FAIL_COUNTER[module] = 0;
    restarted.print("\r\n[SP] DuSLIC Recovery Success. SLOT:0x%02X LOC:0x%02X CHIP:0x%02X");
    restore_lamps(module);
    UNI_INIT_END[module] = InitState::running;
  } else if (!may_try_again(RECOVER_FAIL_COUNTER[module])) {
    LP_CARD_STS[module.slot()] = false;
    restarted.print("\r\n[SLI INIT RECOVERY] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X Fail to Recovery");
  }
}

void check_chips(Module module) {
  if (!LP_CARD_STS[module.slot()]) return;
  for (const Chip chip : chips_of(module)) {
    if (read_register(chip, Register::boot) != no_answer) continue;
    chip.print("\r\n[SP] DXT SLOT:0x%02X LOC:0x%02X CHIP:0x%02X is in Fault Status. Slot Recovery Start.");
    ++DXT_CHIP_FAULT_COUNTER[chip];
    UNI_INIT_END[module] = InitState::not_started;
    return;
  }
}

}  // namespace

void advance_module(const StationGroup& group) {
  const InitState state = group.init_state();
  if (state == InitState::not_started) {
    start_afresh(group.module());
  } else if (state == InitState::under_way) {
    if (sli_init_trigger_timer == 0 && is_reset_quiet(group) && CODEC_EXIST) consult_agent(group.module());
  } else if (state == awaiting_recovery) {
    recover(group.module());
  }
}

void request_recovery(Chip chip) {
  DXT_REINIT_REQ_CHIP[chip.module()] = chip;
  ++DXT_SLEEP_INFO[chip];
  UNI_INIT_END[chip.module()] = awaiting_recovery;
}

}  // namespace sp::dxt

void sp::DXT_1000MS_TIMER() { dxt::for_each_running_module(dxt::check_chips); }
