#include "sp_app/sli_service/vinetic/bring_up.h"

#include <optional>

#include "sp_app/core/bus.h"
#include "sp_app/core/delays.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/vinetic/caller_id_sender.h"
#include "sp_app/sli_service/vinetic/download.h"
#include "sp_app/sli_service/vinetic/events.h"
#include "sp_app/sli_service/vinetic/host.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/signalling.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/supervision.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

enum class Step : uint8_t {
  not_started = os::raw(InitState::not_started),
  running = os::raw(InitState::running),
  power_up = 0x10,  // where a hybrid's digital half hands over
  leave_reset = 0x60,
  greet_chip = 0x70,
  enter_boot_mode = 0x80,
  load_firmware = 0x81,
  read_version = 0x82,
  load_coefficients = 0x83,
  configure_channels = 0x84,
  open_ports = 0x85,
  after_error = 0x8F,
  restart = 0x90,
  given_up = 0xA0,
};

constexpr uint16_t power_register = 0x1080;
constexpr uint16_t start_register = 0x188;
constexpr uint16_t chip_reset_register = 0x198;  // 0 holds the chip
constexpr uint8_t on = 0xFF;
constexpr uint8_t off = 0x00;

constexpr uint16_t reset_for_firmware = 0x0080;
constexpr uint16_t wanted_int1 = 0x801F;
constexpr uint16_t wanted_int2 = 0x0003;

constexpr uint8_t reset_ticks = 2;
constexpr uint16_t reset_pulse_msec = 10;
constexpr uint32_t passes_to_wait = 20;
constexpr uint8_t most_recoveries = 5;

constinit PerSlot<uint32_t> vxt_init_supervision_timer;
constinit PerSlot<uint8_t> vxt_init_recovery_cnt;

Step step_of(Slot slot) { return Step{os::raw(SCP_INIT_END[slot])}; }
void go_to(Slot slot, Step step) { SCP_INIT_END[slot] = InitState{os::raw(step)}; }

// The wait for the chip to leave reset runs on the first port's record, whose station counts an open loop in
// its first 100 ms timer; the loop outlasts a restart of the card.
port_rec& clock_of(Slot slot) { return porttb[SLOT2HNO[slot]]; }
constexpr PortTimer reset_wait = timer_100ms_b;

// The format takes the slot.
Step announce(Slot slot, const char* format, Step next) {
  rtl_printf(format, slot.value);
  return next;
}

Step fail(Slot slot, const char* format) { return announce(slot, format, Step::after_error); }

// A chip that keeps us waiting is restarted as often as it takes, and without an alarm.
Step once_chip_is(uint8_t status, Slot slot, Step (*step)(Slot)) {
  if (vxt_chipinfo[slot].status.has(status)) {
    vxt_init_supervision_timer[slot] = 0;
    return step(slot);
  }
  if (++vxt_init_supervision_timer[slot] < passes_to_wait) return step_of(slot);
  vxt_init_supervision_timer[slot] = 0;
  return announce(slot, "\r\nSlot:0x%02X VXT supervision timeout. Re-initial!", Step::restart);
}

Step power_up(Slot slot) {
  SLOT_WRITE(slot, power_register, on);
  SLOT_WRITE(slot, start_register, off);
  reset_wait.start(clock_of(slot));
  vxt_init_recovery_cnt[slot] = 0;
  return Step::leave_reset;
}

Step leave_reset(Slot slot) {
  port_rec& clock = clock_of(slot);
  if (clock.*reset_wait.counter < reset_ticks) return Step::leave_reset;
  SLOT_WRITE(slot, chip_reset_register, on);
  reset_wait.stop(clock);
  clock.*reset_wait.counter = 0;
  return Step::greet_chip;
}

// A caller ID that has not begun to go out waits for the next pause of the ringing, which goes on once the
// card runs. One that was waiting for this pause is sent in the next.
void clear_record(const ChipLock& chip) {
  std::array<std::optional<mdmf_cid_msg>, most_channels> waiting{};
  for (const HwPort port : channels_of(chip.slot)) {
    const ChannelRecord& record = channel(port);
    port_rec& station = porttb[port];
    if (!record.cid_pending || has_begun_caller_id(port)) continue;
    if (station.cid_started && !is_in(station, StationState::ringing)) continue;
    waiting[port.position()] = record.cid_message;
    station.cid_ring_req = station.cid_ring_req || station.cid_started;
    station.cid_started = false;
  }
  vxt_chipinfo[chip.slot] = {};
  for (const HwPort port : channels_of(chip.slot)) {
    if (const auto& message = waiting[port.position()]) {
      channel(port).cid_message = *message;
      channel(port).cid_pending = true;
    }
  }
}

// The chip holds its ready event back until IEN1 is written, so clearing the record cannot lose it.
Step greet_chip(Slot slot) {
  if (failed(init_vxt_mutex(slot))) return Step::greet_chip;
  clear_record(ChipLock(slot));

  if (failed(VXT_CRL_RegWrite(slot, Register::HOST_CFG, host_configured))) {
    return announce(slot, "\r\n[SP] VXT SLOT 0x%02X RegWrite Error.", Step::greet_chip);
  }
  uint16_t config = 0;
  if (failed(VXT_CRL_RegRead(slot, Register::HOST_CFG, config))) {
    return announce(slot, "\r\n[SP] VXT SLOT 0x%02X RegRead Error.", Step::restart);
  }
  if (config != host_configured) {
    rtl_printf("\r\n[VXT] SLOT:0x%02X HOST is not Ready. HOST_CFG Read:0x%02X", slot.value, config);
    return Step::greet_chip;
  }

  SLOT_WRITE(slot, power_register, on);
  if (failed(VXT_CRL_RegWrite(slot, Register::IEN1, wanted_int1))) {
    return fail(slot, "\r\n[SP] VXT SLOT 0x%02X IEN1 Set Error.");
  }
  if (failed(VXT_CRL_RegWrite(slot, Register::IEN2, wanted_int2))) {
    return fail(slot, "\r\n[SP] VXT SLOT 0x%02X IEN2 Set Error.");
  }
  vxt_init_supervision_timer[slot] = 0;
  return Step::enter_boot_mode;
}

Step enter_boot_mode(Slot slot) {
  if (failed(VXT_CRL_RegWrite(slot, Register::HOST_CFG, host_configured | reset_for_firmware))) {
    return fail(slot, "\r\n[SP] VXT SLOT 0x%02X CFG Set Error.");
  }
  return announce(slot, "\r\n[VXT] SLOT:0x%02X Reset for FW triggered.", Step::load_firmware);
}

Step load_firmware(Slot slot) {
  if (failed(VXT_DwldFirmware(slot))) return fail(slot, "\r\n[SP] VXT SLOT 0x%02X Firmware Download Error.");
  return announce(slot, "\r\n[SP] VXT SLOT 0x%02X Firmware Download Complete.", Step::read_version);
}

Step read_version(Slot slot) {
  if (failed(VXT_FW_Version_Read(slot))) return fail(slot, "\r\n[SP] VXT SLOT 0x%02X FW Version Read Error.");
  return Step::load_coefficients;
}

Step load_coefficients(Slot slot) {
  if (failed(VXT_BBD_Download(slot))) return fail(slot, "\r\n[SP] VXT SLOT 0x%02X BBD Download Error.");
  return announce(slot, "\r\n[SP] VXT SLOT 0x%02X BBD Download Complete.", Step::configure_channels);
}

// A failure here leaves the card with whatever works.
Step configure_channels(Slot slot) {
  VXT_ALM_ChInit(slot);
  VXT_SDD_ChInit(slot);
  VXT_SIG_InitCh(slot);
  VXT_PCM_InitCh(slot);
  if (failed(VXT_PCM_Cfg(slot))) rtl_printf("\r\nSLOT 0x%02X PCM Configuration Error.", slot.value);
  if (failed(VXT_ALM_LineInit(slot))) rtl_printf("\r\nSLOT 0x%02X Line Init error", slot.value);
  if (failed(VXT_SIG_Init(slot))) rtl_printf("\r\nSLOT 0x%02X SIG Init error", slot.value);
  if (failed(VXT_Error_Event_Enable(slot)))
    rtl_printf("\r\nSLOT 0x%02X Error Event Enable Set Error.", slot.value);
  vxt_chipinfo[slot].status.set(chip_status::configured);
  return announce(slot, "\r\n[SP] VXT SLOT 0x%02X Channel Configuration Complete.", Step::open_ports);
}

Step open_ports(Slot slot) {
  for (const HwPort port : channels_of(slot)) porttb[port].port_kind = cardtb[slot];
  for (const HwPort port : channels_of(slot)) {
    if (is_fitted(port)) report_failure(follow_orders(port), line_mode_failure, port);
  }
  end_alarms_of_reload(slot);
  vxt_init_recovery_cnt[slot] = 0;
  return Step::running;
}

Step after_error(Slot slot) {
  if (!vxt_init_recovery_enable) return Step::after_error;
  if (vxt_init_recovery_cnt[slot] < most_recoveries) {
    ++vxt_init_recovery_cnt[slot];
    return Step::restart;
  }
  raise_card_alarm(slot);
  return Step::given_up;
}

Step restart(Slot slot) {
  const auto write_and_wait = [slot](uint16_t offset, uint8_t value) {
    SLOT_WRITE(slot, offset, value);
    delay_msec(reset_pulse_msec);
  };
  write_and_wait(power_register, on);
  write_and_wait(chip_reset_register, off);
  write_and_wait(chip_reset_register, on);
  return Step::greet_chip;
}

Step take(Step step, Slot slot) {
  switch (step) {
    case Step::not_started: return is_hybrid(cardtb[slot]) ? step : Step::power_up;
    case Step::power_up: return power_up(slot);
    case Step::leave_reset: return leave_reset(slot);
    case Step::greet_chip: return greet_chip(slot);
    case Step::enter_boot_mode: return once_chip_is(chip_status::ready, slot, enter_boot_mode);
    case Step::load_firmware: return once_chip_is(chip_status::wants_firmware, slot, load_firmware);
    case Step::read_version: return once_chip_is(chip_status::ready, slot, read_version);
    case Step::load_coefficients: return load_coefficients(slot);
    case Step::configure_channels: return configure_channels(slot);
    case Step::open_ports: return open_ports(slot);
    case Step::after_error: return after_error(slot);
    case Step::restart: return restart(slot);
    default: return step;
  }
}

}  // namespace

// A restart that was requested during the step stands.
void step_bring_up(Slot slot) {
  const Step step = step_of(slot);
  const Step next = take(step, slot);
  if (next != step && step_of(slot) == step) go_to(slot, next);
}

void request_restart(Slot slot) { go_to(slot, Step::restart); }

bool is_loading_firmware(Slot slot) { return step_of(slot) == Step::load_firmware; }

}  // namespace sp::vxt
