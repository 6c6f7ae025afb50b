#include "sp_app/sli_service/vinetic/supervision.h"

#include <utility>

#include "sp_app/core/alarms.h"
#include "sp_app/core/bus.h"
#include "sp_app/sli_service/station_record.h"
#include "sp_app/sli_service/vinetic/bring_up.h"
#include "sp_app/sli_service/vinetic/caller_id_sender.h"
#include "sp_app/sli_service/vinetic/lamp.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp::vxt {
namespace {

constexpr uint16_t identity_register = 0x1000;
enum CardId : uint8_t { eight_stations = 0x2C, sixteen_stations = 0x2D, hybrid = 0x2E };
constexpr uint16_t host_mode_bits = 0x0003;

constexpr int16_t hottest_allowed = 119;
constexpr uint8_t rest_seconds = 60;  // the pass that disables the line already counts

constexpr int full_scale_volts = 144;
constexpr int least_long_loop_volts = 17;
constexpr int most_long_loop_volts = 40;
constexpr uint8_t seconds_between_findings = 5;
constexpr uint8_t findings_needed = 3;

enum AlarmState : uint8_t { cleared = 0, raised = 1 };

constexpr const char* heat_mode_failure =
    "\r\n[VXT] S:0x%02X C:0x%02X Line Mode Setting Error. from Temperature Check.";
constexpr const char* loop_mode_failure = "\r\n[VXT] S:0x%02X C:0x%02X Line Mode Setting Error.";

constinit Slot vxt_spi_bus_check_slot;
constinit Slot vxt_temperature_check_slot;

void advance(Slot& slot) { slot = Slot((slot.value + 1) % Slot::count); }

bool runs_out(uint8_t& timer) { return timer != 0 && --timer == 0; }

bool set_mode(HwPort port, LineMode mode, const char* failure) {
  return !failed(report_failure(VXT_LL_ALM_Line_Mode_Set(port, mode), failure, port));
}

bool restore(HwPort port, const char* failure) {
  return !failed(report_failure(follow_orders(port), failure, port));
}

// A card that has been pulled is left to the card supervision. A transfer that once failed fails every later
// command to the slot until the card is brought up again, although the chip itself answers as configured.
void check_link(Slot slot) {
  if (!is_running(slot)) return;
  if (!is_one_of(SLOT_READ(slot, identity_register), eight_stations, sixteen_stations, hybrid)) return;
  uint16_t config = 0;
  const Result result = VXT_CRL_RegRead(slot, Register::HOST_CFG, config);
  if (!failed(result) && !link_has_failed(slot) && (config & host_mode_bits) == host_configured) return;
  rtl_printf("\r\n[VXT] SLOT 0x%02X Recovery Start. Reason:SPI ERROR.", slot.value);
  request_restart(slot);
}

void check_temperature(HwPort port) {
  LineWatch& watch = channel(port).watch;
  if (!is_off_hook(porttb[port]) || watch.overtemp_disabled) return;
  const auto values = read_measurement(port);
  if (!values || values->get_signed(Measurement::temperature) <= hottest_allowed) return;

  if (!set_mode(port, LineMode::disabled, heat_mode_failure)) return;
  SLI3_Temperature_Alarm(port.slot(), port.position(), raised);
  memory(port).heat_alarm = true;
  print_channel("\r\n[VXT] S:0x%02X C:0x%02X Overtemperature! Line mode was set to disabled.", port);
  watch.overtemp_restore_timer = rest_seconds;
  watch.overtemp_disabled = true;
}

// The rest is over even if the chip refuses the line for now, as a refused line is sent again.
void watch_cooling(HwPort port) {
  LineWatch& watch = channel(port).watch;
  if (!watch.overtemp_disabled || !runs_out(watch.overtemp_restore_timer)) return;
  watch.overtemp_disabled = false;
  const bool restored = restore(port, heat_mode_failure);
  if (std::exchange(memory(port).heat_alarm, false))
    SLI3_Temperature_Alarm(port.slot(), port.position(), cleared);
  if (restored)
    print_channel("\r\n[VXT] S:0x%02X C:0x%02X 60secs expired. Line mode was set to standby.", port);
}

// The event that ends the ground key brings the line back; until then the line is held disabled. The flag
// counts only while a key is reported, so one left from a key that has just ended holds nothing. A disable
// that the chip refused is tried again the next second, for as long as the key lasts.
void watch_ground_key(HwPort port) {
  LineWatch& watch = channel(port).watch;
  if (!watch.grounded() || !runs_out(watch.gk_timer)) return;
  watch.gk_disabled = false;  // one left from an earlier key would hold the line against this disable
  watch.gk_disabled =
      set_mode(port, LineMode::disabled,
               "\r\n[VXT] SLOT:0x%02X CH:0x%02X Line Mode Setting Error. from GK recovery timer.");
  if (!watch.gk_disabled) watch.gk_timer = 1;
}

void measure_loop_again(HwPort port) {
  LineWatch& watch = channel(port).watch;
  if (!isSLI3LongLoop(port)) {
    watch.longloop_pending = false;
    watch.longloop_count = 0;
    return;
  }
  if (++watch.longloop_count < findings_needed) {
    watch.longloop_timer = seconds_between_findings;
    return;
  }

  // A disable that the chip refused waits for the next second's finding, which an on-hook ends.
  if (!set_mode(port, LineMode::disabled, loop_mode_failure)) {
    watch.longloop_count = findings_needed - 1;
    watch.longloop_timer = 1;
    return;
  }
  watch.longloop_pending = false;
  watch.longloop_restore_timer = rest_seconds;
  watch.longloop_disabled = true;
  print_channel("\r\n[SP] SLOT %d CH %d long loop detected. line mode switch to disabled.", port);
  if (!std::exchange(memory(port).long_loop_alarm, true))
    SLI3_LongLoop_Alarm(port.slot(), port.position(), raised);
}

void watch_loop(HwPort port) {
  LineWatch& watch = channel(port).watch;
  if (watch.longloop_pending && runs_out(watch.longloop_timer)) measure_loop_again(port);
  if (!watch.longloop_disabled || !runs_out(watch.longloop_restore_timer)) return;
  watch.longloop_disabled = false;
  if (restore(port, loop_mode_failure)) {
    print_channel("\r\n[SP] SLOT %d CH %d recovered from long loop disabled.", port);
  }
}

// A hook discriminator starts from on-hook, so it never tells of a handset that was put down while it was
// off. Its silence is all we get.
void watch_revived_line(HwPort port) {
  LineWatch& watch = channel(port).watch;
  if (watch.closed_loop_timer == 0) return;
  const ChipLock keeps_off_hook_events_out(port.slot());
  if (!runs_out(watch.closed_loop_timer)) return;
  if (is_off_hook(porttb[port])) porttb[port].hook_events.set(hook_event::on_hook);
  restore_lamp_when_idle(port);
}

// A chip that still refuses one line would keep the thread waiting for each of the others.
void resend_refused_lines() {
  for (const Slot slot : all_slots) {
    if (is_running(slot)) for_each_fitted(slot, resend_line);
  }
}

void for_running_lines(Range<Slot> slots, void (*job)(HwPort)) {
  for (const Slot slot : slots) {
    if (!is_running(slot)) continue;
    for (const HwPort port : channels_of(slot)) job(port);
  }
}

int volts(int16_t value) { return value * full_scale_volts / 32768; }

}  // namespace

std::optional<Measurement> read_measurement(HwPort port) {
  const ChipLock chip(port.slot());
  Measurement& values = channel(port).line.measurement;
  if (!failed(fetch(chip, port, values))) return values;
  print_channel("\r\n[VXT] S:0x%02X C:0x%02X ContMeas Read Error.", port);
  return std::nullopt;
}

bool isSLI3LongLoop(HwPort port) {
  if (!is_running(port.slot()) || !channels_of(port.slot()).contains(port)) return false;
  const auto values = read_measurement(port);
  if (!values) return false;

  const int difference =
      volts(values->get_signed(Measurement::VlineRing)) - volts(values->get_signed(Measurement::VlineTip));
  const int across = difference < 0 ? -difference : difference;
  if (across >= least_long_loop_volts && across <= most_long_loop_volts) return true;

  if (std::exchange(memory(port).long_loop_alarm, false))
    SLI3_LongLoop_Alarm(port.slot(), port.position(), cleared);
  return false;
}

// The reload has ended the rest of a hot line and every long-loop finding. A cause that lasts is found again.
void end_alarms_of_reload(Slot slot) {
  for (const HwPort port : channels_of(slot)) {
    LineMemory& kept = memory(port);
    if (std::exchange(kept.heat_alarm, false)) SLI3_Temperature_Alarm(slot, port.position(), cleared);
    if (std::exchange(kept.long_loop_alarm, false)) SLI3_LongLoop_Alarm(slot, port.position(), cleared);
  }
}

void start_long_loop_check(HwPort port) {
  if (!vxt_longloop_check_enable || !isSLI3LongLoop(port)) return;
  LineWatch& watch = channel(port).watch;
  watch.longloop_count = 1;
  watch.longloop_timer = seconds_between_findings;
  watch.longloop_pending = true;
}

}  // namespace sp::vxt

void sp::vxt_100ms_timer() {
  using namespace vxt;
  if (vxt_spi_bus_check_enable) {
    advance(vxt_spi_bus_check_slot);
    check_link(vxt_spi_bus_check_slot);
  }
  step_caller_id_test();
}

void sp::VXT_1000MS_TIMER() {
  using namespace vxt;
  for_running_lines({vxt_temperature_check_slot, 1}, check_temperature);
  advance(vxt_temperature_check_slot);
  for_running_lines(all_slots, watch_cooling);
  for_running_lines(all_slots, watch_ground_key);
  if (vxt_longloop_check_enable) for_running_lines(all_slots, watch_loop);
  for_running_lines(all_slots, watch_revived_line);
  resend_refused_lines();
}
