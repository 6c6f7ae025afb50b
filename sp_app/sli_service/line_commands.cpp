// The MP's commands for a station's line, and its timings.
#include "platform/rtos.h"
#include "sp_app/core/station_timings.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/command_queues.h"
#include "sp_app/dli/phone_commands.h"
#include "sp_app/sli_service/message_waiting.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

constexpr uint8_t ring_off = 0;  // 1 to 8 choose a cadence
constexpr uint8_t caller_id_follows = 1;
constexpr uint8_t phone_ring_off = 0xB8;  // a digital phone takes the same numbers, counted from here

constexpr uint8_t samples_per_adapter_unit = 5;
constexpr LampCadence fixed_module_cadence{.blinking = true, .on_time = 10, .off_time = 10};

enum class Timing : uint8_t { hook = 0, ring_cadence = 1, message_lamp = 2 };

// The SLC circuits need no bring-up.
bool is_up(const StationGroup& group) {
  return traits(group.type).family == StationFamily::slc || group.init_state() == InitState::running;
}

void expect_caller_id(HwPort port, const StationDriver& driver) {
  if (CID_PRINT_FLAG) rtl_printf("\n[SP_CID_TX] 1. SLT RING START & CID PHONE CHECK");
  porttb[port].cid_started = false;
  porttb[port].cid_ring_req = true;
  driver.expect_caller_id(port);
}

// A station that is off-hook does not ring; the state machine reports it as answering.
void order_ringing(port_rec& station, uint8_t cadence) {
  station.mwi_state.set(mwi::ring_ordered);
  // An open loop, begun or only ordered, has ended the call. Taken for an answer, that call would hold a line
  // without feed for good; and a call that the detector still follows would keep the lifted handset from
  // answering the ringing, or its hang-up from being told.
  if (has_loop_open(station)) {
    station.port_flags = {};
    station.line_flags = {};
    station.hook_events = {};
  }
  enter(station, StationState::ringing);
  if (is_off_hook(station)) return;
  station.cad_pattern = (cadence - 1) % ringtm.size();
  station.line_flags.set(station_line::ringing | station_line::ring_start);
}

void cancel_ringing(port_rec& station) {
  station.mwi_state.keep_only(mwi::waiting);
  station.cid_ring_req = false;
  if (is_off_hook(station)) return;
  enter(station, StationState::ring_stopped);
  station.line_flags = {};
}

// A group that is being brought up, or loaded again, keeps the last order in the record. The ringing starts
// or stops once the group runs, as the state machine and the ring service find it.
void ring_station(HwPort port, const StationGroup& group, const mid_msg_rec& msg) {
  const StationDriver& driver = group.driver();
  const uint8_t cadence = msg.data(0);
  if (msg.data(1) == caller_id_follows) expect_caller_id(port, driver);
  if (cadence == ring_off) {
    cancel_ringing(porttb[port]);
    if (is_up(group)) driver.ring_cancelled(port);
  } else {
    order_ringing(porttb[port], cadence);
    if (is_up(group)) driver.ring_ordered(port);
  }
}

bool phone_takes_ringing(HwPort port) {
  const Slot slot = port.slot();
  if (!DLI_CARD_CHK(port) || CARDID[slot] == CardClass::hybrid_vinetic) return false;
  if (const auto module = module_of(port)) return UNI_INIT_END[*module] == InitState::running;
  return slot != board_slot || SCP_INIT_END[slot] == InitState::running;
}

void ring_phone(HwPort port, uint8_t cadence) {
  const uint8_t order = phone_ring_off + (cadence <= ringtm.size() ? cadence : ring_off);
  EtcTb[port].append({phone_command::control, {order}});
}

void set_hook_times(const mid_msg_rec& msg) {
  HONTM = msg.data(3);
  HOFTM = msg.data(4);
  HOFTM_AIM = HOFTM / samples_per_adapter_unit;
  HKSTM = msg.data(5);
  HKFTM = msg.data(6);
}

void set_ring_cadence(const mid_msg_rec& msg) {
  const uint8_t number = msg.data(3);
  if (number < ringtm.size()) ringtm[number] = {msg.data(4), msg.data(5), msg.data(6), msg.data(7)};
}

// Only a polarity signal may be steady on the modules and line chips; their lamps always blink.
void set_lamp_cadence(const mid_msg_rec& msg) {
  const LampCadence given{.blinking = msg.data(3) == 1, .on_time = msg.data(4), .off_time = msg.data(5)};
  const bool by_polarity = shows_messages_by_polarity();
  slc_msg_wait = given;
  slm_msg_wait = by_polarity ? given : fixed_module_cadence;
  dxt_mwi = vxt_mwi = {given.blinking || !by_polarity, given.on_time, given.off_time};
}

}  // namespace

// Opens the loop for a number of 100 ms ticks.
void mid_C_subid_0(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port) return;
  const uint8_t ticks = msg.data(0);
  if (group_of(*port)) {
    porttb[*port].duration = ticks;
    enter(porttb[*port], StationState::opening_loop);
  } else if (DLI_CARD_CHK(*port) && port->slot() != board_slot) {
    EtcTb[*port].append({phone_command::open_loop, {ticks}});
  }
}

// Starts or stops the ringing.
void mid_C_subid_1(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port) return;
  if (const auto group = group_of(*port)) {
    ring_station(*port, *group, msg);
  } else if (phone_takes_ringing(*port)) {
    ring_phone(*port, msg.data(0));
  }
}

// Message waiting on or off.
void mid_C_subid_2(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port) return;
  if (const auto group = group_of(*port)) group->driver().set_message_waiting(*port, {msg.data(0)});
}

// Reverses the polarity, until the next change of the line's state.
void mid_C_subid_4(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port) return;
  if (const auto group = group_of(*port)) group->driver().reverse_polarity(*port);
}

void mid_8_subid_1(const mid_msg_rec& msg) {
  const bool names_line_processor = msg.data(1) != 0;
  if (!acts_for(names_line_processor ? msg.data(2) : 0)) return;
  switch (Timing{msg.data(0)}) {
    case Timing::hook: return set_hook_times(msg);
    case Timing::ring_cadence: return set_ring_cadence(msg);
    case Timing::message_lamp: return set_lamp_cadence(msg);
  }
}

}  // namespace sp
