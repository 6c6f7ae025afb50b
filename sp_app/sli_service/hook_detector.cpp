// Finds off-hook, dial pulses, flash and on-hook in the 10 ms samples of a station's loop. The results stay
// in the port record until the state machine takes them.
#include "sp_app/core/station_timings.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

// In samples.
constexpr uint8_t settling_time = 2;
constexpr uint8_t shortest_pulse = 3;
constexpr uint8_t longest_pulse = 12;
constexpr uint8_t closures_ending_long_break = 5;

enum class Dial : uint8_t { start, settling, closed, in_break, bounce, in_make, long_break, on_hook };

// The counts stop at their top, so that neither a limit of 255 nor an endless pulse train wraps them.
bool counts_beyond(uint8_t& count, uint8_t limit) {
  if (count == UINT8_MAX) return true;
  return ++count > limit;
}

void count(uint8_t& samples) { counts_beyond(samples, UINT8_MAX); }

void watch_ring_trip(port_rec& station, bool closed, uint8_t samples_needed) {
  if (closed && station.ring_trip == trip::none && station.tmr_50ms >= samples_needed) {
    station.ring_trip = trip::seen;
    station.tmr_100ms_c = 0;
    station.line_flags.clear(station_line::ringing);
  } else if (!closed && station.ring_trip == trip::paused) {
    station.line_flags.set(station_line::ringing);
    station.ring_trip = trip::none;
  }
}

// tmr_50ms is borrowed to count the closed samples in a row.
void await_off_hook(port_rec& station, bool closed, const FamilyTraits& family) {
  timer_50ms.stop(station);
  station.tmr_50ms = closed ? station.tmr_50ms + 1 : 0;
  if (family.ring_trip_samples != 0) watch_ring_trip(station, closed, family.ring_trip_samples);
  if (closed && station.tmr_50ms >= HOFTM) {
    confirm_off_hook(station);
    station.tmr_50ms = 0;
  }
}

Dial begin(Dial interval, port_rec& station) {
  station.dp_timer = 1;
  return interval;
}

Dial in_break(port_rec& station, bool closed) {
  if (!closed) {
    if (!counts_beyond(station.dp_timer, HKSTM)) return Dial::in_break;
    station.dp_debounce = 0;
    return Dial::long_break;
  }
  if (station.dp_timer < shortest_pulse) return Dial::bounce;
  if (station.dp_timer > longest_pulse) return Dial::closed;
  count(station.dp_pulses);
  return begin(Dial::in_make, station);
}

Dial in_make(port_rec& station, bool closed) {
  if (!closed) return begin(Dial::in_break, station);
  if (!counts_beyond(station.dp_timer, DIGTM)) return Dial::in_make;
  station.digit = station.dp_pulses;
  return Dial::closed;
}

// The closed samples that end it need not follow each other.
Dial long_break(port_rec& station, bool closed) {
  if (!closed) {
    if (!counts_beyond(station.dp_timer, HONTM)) return Dial::long_break;
    station.hook_events.set(hook_event::on_hook);
    return Dial::on_hook;
  }
  if (++station.dp_debounce < closures_ending_long_break) return Dial::long_break;
  if (station.dp_timer < HKFTM) station.hook_events.set(hook_event::flash);
  return Dial::closed;
}

Dial follow_dialling(port_rec& station, bool closed) {
  switch (Dial{station.dp_state}) {
    case Dial::start: station.dp_debounce = settling_time; return Dial::settling;
    case Dial::settling: return --station.dp_debounce == 0 ? Dial::closed : Dial::settling;
    case Dial::closed:
      if (closed) return Dial::closed;
      station.dp_pulses = 0;
      return begin(Dial::in_break, station);
    case Dial::in_break: return in_break(station, closed);
    case Dial::bounce:
      if (closed) return Dial::closed;
      count(station.dp_timer);
      return Dial::in_break;
    case Dial::in_make: return in_make(station, closed);
    case Dial::long_break: return long_break(station, closed);
    default: return Dial::start;
  }
}

// A group that is not sampled hears nothing of its lines, so what a loop was doing when the sampling stopped
// is over: a break half counted then would end as a pulse, digit or flash that nobody made, and a closure as
// an off-hook that the loop did not hold. The detector starts again from the loop's state.
void forget_timing(port_rec& station) {
  if (station.line_flags.has(station_line::off_hook)) {
    station.dp_state = os::raw(Dial::closed);
  } else {
    station.tmr_50ms = 0;
  }
}

}  // namespace

void detect_hook(HwPort port, bool closed, const FamilyTraits& family) {
  port_rec& station = porttb[port];
  if (station.busy) return;
  if (station.line_flags.has(station_line::off_hook)) {
    station.dp_state = os::raw(follow_dialling(station, closed));
  } else {
    await_off_hook(station, closed, family);
  }
}

void CHECK_DIAL_SLC() {
  for_each_station_group([](const StationGroup& group) {
    const StationDriver& driver = group.driver();
    if (driver.is_live(group)) {
      driver.sample(group);
    } else if (!driver.family.chip_detects_hook) {
      for (const HwPort port : group.ports()) forget_timing(porttb[port]);
    }
  });
}

}  // namespace sp
