// Runs the cadence of every ringing station. Whoever takes the ringing bit away also silences the line.
#include "platform/rtos.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/station_timings.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

constexpr uint8_t turns = 8;
constexpr uint8_t first_burst = 2;  // the phase before the long pause, in which caller ID is sent

// Italy rings this in place of cadence 4.
constexpr uint8_t triple_ring_pattern = 4;
constexpr std::array<uint8_t, 6> default_ringtm_6{2, 2, 2, 2, 2, 40};

uint8_t ring_toggle = 0;

bool rings_triple(const port_rec& station) {
  return station.cad_pattern == triple_ring_pattern && COUNTRY_CODE_1 == Country::italy;
}

// The even phases ring. A time of 0 lasts 256 ticks.
os::ConstBytes cadence_of(const port_rec& station) {
  if (rings_triple(station)) return default_ringtm_6;
  return ringtm[station.cad_pattern % ringtm.size()];
}

// Stations that are rung together start one after the other, to spare the ring generator.
void start_cadence(HwPort port, const StationDriver& driver) {
  port_rec& station = porttb[port];
  const uint8_t delay = driver.ring_delay(port, ring_toggle);
  const bool at_once = delay == 0;
  const uint8_t delaying_pause = rings_triple(station) ? default_ringtm_6.size() - 1 : first_burst - 1;

  station.cad_step = at_once ? first_burst : delaying_pause;
  station.cad_phase = at_once ? cadence_of(station)[first_burst] : delay;
  driver.ring(port, at_once);
  station.line_flags.clear(station_line::ring_start);

  const CallerIdSteps& steps = driver.family.caller_id_steps;
  if (CID_PRINT_FLAG && (at_once || steps.first_ring_when_ordered)) rtl_printf("%s", steps.first_ring);
}

void next_phase(HwPort port, const StationDriver& driver) {
  port_rec& station = porttb[port];
  const os::ConstBytes cadence = cadence_of(station);
  station.cad_step = (station.cad_step + 1) % cadence.size();
  station.cad_phase = cadence[station.cad_step];
  if (driver.holds_line(port)) return;

  const bool burst = station.cad_step % 2 == 0;
  driver.ring(port, burst);
  if (burst || !station.cid_ring_req || station.cid_started) return;
  station.cid_started = true;
  if (CID_PRINT_FLAG) rtl_printf("%s", driver.family.caller_id_steps.first_pause);
  driver.first_burst_ended(port);
}

void ring_station(HwPort port, const StationDriver& driver) {
  port_rec& station = porttb[port];
  if (!is_ringing(station) || station.busy) return;
  driver.keep_ringing(port);
  if (station.line_flags.has(station_line::ring_start)) {
    start_cadence(port, driver);
  } else if (--station.cad_phase == 0) {
    next_phase(port, driver);
  }
}

}  // namespace

void ring_srv() {
  for_each_station_group([](const StationGroup& group) {
    const StationDriver& driver = group.driver();
    if (!driver.is_live(group)) return;
    for (const HwPort port : group.ports()) ring_station(port, driver);
  });
  ring_toggle = (ring_toggle + 1) % turns;
}

}  // namespace sp
