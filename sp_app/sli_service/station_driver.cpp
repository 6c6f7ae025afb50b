/*
 * Picks the driver for a group of stations and holds the bring-up and restoring rules that drivers
 * share. A bring-up calls start_settling() once and then asks has_settled() on later passes, as
 * the SLM driver does. Both use the one-second timer in the group's first port record, so nothing
 * else may use that timer meanwhile.
 */
#include "sp_app/sli_service/station_driver.h"

#include "sp_app/core/alarms.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/core/settings.h"

namespace sp {

const StationDriver& StationGroup::driver() const {
  switch (traits(type).family) {
    case StationFamily::slac: return slac_driver();
    case StationFamily::slm: return slm_driver();
    case StationFamily::duslic: return duslic_driver();
    case StationFamily::vinetic: return vinetic_driver();
    default: return slc_driver();
  }
}

// A port without a module is tried with place 0. The range check then rejects a position beyond
// the stations of the line type.
std::optional<StationGroup> group_of(HwPort port) {
  const auto module = module_of(port);
  const StationGroup group{port.slot(), module ? module->place() : 0, line_type(port)};
  if (!group.ports().contains(port)) return std::nullopt;
  return group;
}

bool StationDriver::is_live(const StationGroup& group) const {
  return group.init_state() == InitState::running && POWER_SLOT[group.slot] && is_reset_quiet(group);
}

void StationDriver::restore_line(HwPort port) const {
  const port_rec& station = porttb[port];
  if (is_in(station, StationState::busy)) act(port, LineAction::answer);
  if (is_in(station, StationState::loop_open)) act(port, LineAction::open);
}

bool is_reset_quiet(const StationGroup& group) { return !is_restarting(group.module()); }

void start_settling(const StationGroup& group) { timer_1s.start(porttb[group.first_port()]); }

bool has_settled(const StationGroup& group, uint8_t seconds) {
  port_rec& clock = porttb[group.first_port()];
  // With `seconds` at 3, a count of 3 still waits and 4 passes. The timer runs on while the other
  // conditions are unmet, so the wait ends as soon as they hold.
  if (clock.tmr_1s <= seconds || !is_reset_quiet(group) || !CODEC_EXIST) return false;
  timer_1s.stop(clock);
  clock.tmr_1s = 0;
  return true;
}

void raise_card_alarm(Slot slot) {
  constexpr uint8_t bring_up_failed = 1;
  DEVICE_alarm_status_msg(SLOT2SNO[slot], DeviceAlarm::line_card, bring_up_failed, slot.value);
}

}  // namespace sp
