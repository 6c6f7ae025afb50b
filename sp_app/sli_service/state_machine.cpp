// The station state machine: it turns what the hook detector has found, and what the MP has ordered, into
// call reports and line actions.
#include <utility>

#include "platform/rtos.h"
#include "sp_app/core/card_identity.h"
#include "sp_app/core/dial_digits.h"
#include "sp_app/core/line_reports.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

constexpr uint8_t dialled_by_pulses = 1;
constexpr uint8_t generator_wanted = 1;
constexpr uint8_t spanish_open_loop_ticks = 2;  // of 20 ms

struct Station {
  HwPort port;
  port_rec& record;
  const StationDriver& driver;

  uint8_t kind() const { return os::raw(record.port_kind); }
  void act(LineAction action) const { driver.act(port, action); }
};

void answer(const Station& station) {
  station.record.digit = no_digit;
  enter(station.record, StationState::busy);
  hof_msg(station.port, station.kind());
  station.act(LineAction::answer);
}

// Clearing the record also makes the state idle.
void release(const Station& station) {
  porttb_allclr(station.record);
  station.act(LineAction::release);
  hon_msg(station.port, station.kind());
}

void start_caller_id(const Station& station) {
  const FamilyTraits& family = station.driver.family;
  if (!family.chip_sends_caller_id) cid_CALL_msg(station.port, ReportId::caller_id_send, generator_wanted);
  cidSliActive(station.port);
  station.record.cid_ring_req = false;
  if (CID_PRINT_FLAG) rtl_printf("%s", family.caller_id_steps.request);
}

void idle(const Station& station) {
  if (is_off_hook(station.record)) answer(station);
  station.driver.keep_up(station.port);
}

// One event in a pass; an on-hook discards the others.
void busy(const Station& station) {
  port_rec& record = station.record;
  if (record.hook_events.has(hook_event::on_hook)) {
    release(station);
  } else if (record.hook_events.take(hook_event::flash)) {
    flash_msg(station.port, station.kind());
  } else if (record.digit != no_digit && !station.driver.family.chip_detects_hook) {
    const auto digit = SP2DIALDGT(record.digit);
    record.digit = no_digit;
    if (digit) dgt_msg(station.port, *digit, dialled_by_pulses);
  }
}

// However the ringing ends, its caller ID must not be left for the next.
void ringing(const Station& station) {
  port_rec& record = station.record;
  const bool hook_first = station.driver.family.hook_goes_first;
  if (hook_first && record.hook_events.has(hook_event::on_hook)) {
    record.cid_ring_req = false;
    return release(station);
  }
  const bool forestalled = hook_first && is_off_hook(record);
  if (record.cid_ring_req && record.cid_started && !forestalled) start_caller_id(station);

  if (is_off_hook(record)) {
    record.cid_ring_req = false;
    record.ring_trip = trip::none;
    record.tmr_100ms_c = 0;
    answer(station);
  } else if (record.ring_trip == trip::seen) {
    record.line_flags.clear(station_line::ringing);
    record.ring_trip = trip::paused;
    station.act(LineAction::pause_ring);
  }
}

void opening_loop(const Station& station) {
  port_rec& record = station.record;
  record.line_flags = record.hook_events = record.timer_run = {};
  record.ring_trip = trip::none;
  record.cid_ring_req = false;
  timer_20ms.start(record);
  timer_100ms.start(record);
  station.act(LineAction::open);
  enter(record, StationState::loop_open);
}

void loop_open(const Station& station) {
  port_rec& record = station.record;
  const bool over =
      in_spain() ? record.tmr_20ms >= spanish_open_loop_ticks : record.tmr_100ms >= record.duration;
  if (!over) return;
  porttb_allclr(record);
  PDend_msg(station.port);
  hon_msg(station.port, station.kind());
  station.act(LineAction::end_open);
}

void clearing(const Station& station) {
  porttb_allclr(station.record);
  hon_msg(station.port, station.kind());
  station.act(LineAction::clear);
}

// A handset lifted just now is found again by the detector, but a chip would not tell of it twice.
void ring_stopped(const Station& station) {
  if (station.driver.family.chip_detects_hook && is_off_hook(station.record)) {
    return enter(station.record, StationState::idle);
  }
  porttb_allclr(station.record);
  station.act(LineAction::end_ring);
}

void parked(const Station& /*station*/) {}

// By StationState.
using StateHandler = void (*)(const Station&);
constexpr StateHandler state_handlers[] = {idle,      busy,     ringing,      opening_loop,
                                           loop_open, clearing, ring_stopped, parked};

// A card that has been reset or has lost its power, and a codec programmed anew, come back with their lines
// idle and their paths off, while the calls and the MP's orders go on: the first pass after sets them again.
void serve(const Station& station, bool resumed) {
  if (!station.driver.admit(station.port)) return;
  if (resumed) station.driver.restore_line(station.port);
  if (station.record.state >= std::size(state_handlers)) return enter(station.record, StationState::idle);
  state_handlers[station.record.state](station);
}

constinit PerModule<bool> SERVED{};  // in the last pass; a card counts as the module in its first place

// Set by restore_lines(), and cleared only by the pass that has seen it.
constinit PerModule<bool> LINES_LOST{};

bool take_lines_lost(Module module) {
  if (!LINES_LOST[module]) return false;
  LINES_LOST[module] = false;
  return true;
}

void act_if_activated(HwPort port, LineAction action) {
  const auto group = group_of(port);
  if (group && LP_CARD_STS[group->slot]) group->driver().act(port, action);
}

}  // namespace

// A pulled card is left alone until card supervision takes it out, as its loops read all ones.
void slc_srv() {
  for_each_station_group([](const StationGroup& group) {
    const StationDriver& driver = group.driver();
    const bool served = LP_CARD_STS[group.slot] && card_answers(group.slot) && driver.supervise(group);
    const bool resumed = !std::exchange(SERVED[group.module()], served);
    if (!served) return;
    const bool lost = take_lines_lost(group.module());
    for (const HwPort port : group.ports()) serve({port, porttb[port], driver}, resumed || lost);
  });
}

void restore_lines(const StationGroup& group) { LINES_LOST[group.module()] = true; }

void cidSliActive(HwPort port) { act_if_activated(port, LineAction::caller_id); }
void cidSliDeactive(HwPort port) { act_if_activated(port, LineAction::end_caller_id); }

}  // namespace sp
