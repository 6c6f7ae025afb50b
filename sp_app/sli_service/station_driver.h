// What a family of station hardware gives the station service. The state machine, the hook detector, the
// ring service and the MP's commands are written once, against this interface.
#pragma once

#include <optional>

#include "sp_app/core/card_tables.h"
#include "sp_app/sli_service/caller_id.h"
#include "sp_app/sli_service/station_record.h"

namespace sp {

class StationDriver;

// The stations that come up together: those of a card, of a hybrid's analog half, or of one module.
struct StationGroup {
  Slot slot;
  unsigned place;  // of a module; 0 for a card
  CardType type;

  Module module() const { return {slot, place}; }
  HwPort first_port() const { return port_at(module(), 0); }
  Range<HwPort> ports() const { return {first_port(), traits(type).stations}; }
  InitState& init_state() const { return is_universal(slot) ? UNI_INIT_END[module()] : SCP_INIT_END[slot]; }
  const StationDriver& driver() const;
};

// Nothing when no station of the card lies at this port.
std::optional<StationGroup> group_of(HwPort port);

template <class Visitor>
void for_each_station_group(Visitor visit) {
  for (const Slot slot : card_slots) {
    for (unsigned place = 0; place < (is_universal(slot) ? Module::per_slot : 1); ++place) {
      const CardType type = is_universal(slot) ? unicardtb[Module(slot, place)] : cardtb[slot];
      if (traits(type).family != StationFamily::none) visit(StationGroup{slot, place, type});
    }
  }
}

// The moments at which the state machine wants something of the line.
enum class LineAction : uint8_t {
  answer,         // off-hook, from idle or ringing
  release,        // on-hook
  pause_ring,     // the loop has closed during the ringing; off-hook is not yet confirmed
  open,           // 0C/0
  end_open,       // its time is over
  clear,          // StationState::clearing
  end_ring,       // the MP has stopped the ringing of an on-hook station
  caller_id,      // the first ring is over, and caller ID follows
  end_caller_id,  // cidSliDeactive
};

// The lines of the caller-ID trace.
struct CallerIdSteps {
  const char* first_ring;
  const char* first_pause;
  const char* request;
  bool first_ring_when_ordered = false;  // also when the first burst is put off
};

constexpr CallerIdSteps codec_steps{"\n[SP_CID_TX] 2. FIRST RING ON",
                                    "\n[SP_CID_TX] 3. FIRST RING OFF & TIMER START",
                                    "\n[SP_CID_TX] 4. CID CH REQUEST & SLC CH ENABLE"};
constexpr CallerIdSteps line_chip_steps{"\r\n[SP_CID_TX] 2. FIRST RING ON",
                                        "\r\n[SP_CID_TX] 3. FIRST RING OFF & TIMER START",
                                        "\r\n[SP_CID_TX] 4. CID CH REQUEST & SLC CH ENABLE"};

struct FamilyTraits {
  // The closed samples that pause the ringing. 0: it goes on until off-hook is confirmed.
  uint8_t ring_trip_samples = 0;

  // In the ringing state the hook is looked at before caller ID, and an on-hook ends that state too.
  bool hook_goes_first = false;

  // The chip times hook, flash and digits itself, and tells of an off-hook only once.
  bool chip_detects_hook = false;

  // The chip sends caller ID itself, so the MP is not asked for a generator.
  bool chip_sends_caller_id = false;
  bool empty_name_is_absent = false;

  CallerIdSteps caller_id_steps;
};

// Drivers are constants; what they remember lies in tables of their own. Every port that they are given is
// a station of their family.
class StationDriver {
 public:
  const FamilyTraits family;

  // Main loop

  // On every pass, for an activated card: the next step of the bring-up or of a recovery. True when the
  // group's ports are to be served in this pass.
  virtual bool supervise(const StationGroup& group) const = 0;

  // Before a port's state is served. False leaves it out of this pass, as for a port without line power.
  virtual bool admit(HwPort /*port*/) const { return true; }

  // The state change goes on whether or not the line obeys.
  virtual void act(HwPort port, LineAction action) const = 0;

  // On every pass that finds the port idle: settings that had to wait for that.
  virtual void keep_up(HwPort /*port*/) const {}

  // The line has lost what it was told, as its card was reset or its codec programmed anew, and is set again
  // as its state and the MP's orders call for. By default a call is answered and an open loop opened again.
  virtual void restore_line(HwPort port) const;

  // Periodic jobs

  // Whether the group is sampled and rung. By default: it has come up, has power, and its card is neither
  // held in reset nor waiting for its restart, as it would then read what its lines do not say.
  virtual bool is_live(const StationGroup& group) const;

  // Every 10 ms: gives each port's loop state to detect_hook().
  virtual void sample(const StationGroup& /*group*/) const {}

  // The 100 ms ticks by which a port's first burst is put off. `turn` counts the ticks modulo 8.
  virtual uint8_t ring_delay(HwPort port, uint8_t turn) const = 0;

  // Every 100 ms while the cadence runs, ahead of any change of phase.
  virtual void keep_ringing(HwPort /*port*/) const {}

  // True lets a change of phase pass without touching the line.
  virtual bool holds_line(HwPort /*port*/) const { return false; }

  virtual void ring(HwPort port, bool burst) const = 0;

  // cid_started has just been set.
  virtual void first_burst_ended(HwPort /*port*/) const {}

  // Every 100 ms, in the countries that show a waiting message by the line's polarity. The SLC, SLAC and SLM
  // families need none: message_waiting.cpp serves them in every country.
  virtual void show_messages_by_polarity() const {}

  // The MP's commands. The card is activated, but the group may not have come up unless that is said.

  // 0C/1 says that caller ID will follow.
  virtual void expect_caller_id(HwPort /*port*/) const {}

  // 0C/1 has been entered in the record of a station that is up, and is on-hook or off-hook.
  virtual void ring_ordered(HwPort /*port*/) const {}
  virtual void ring_cancelled(HwPort /*port*/) const {}

  // 0C/2
  virtual void set_message_waiting(HwPort port, os::Bits state) const { porttb[port].mwi_state = state; }

  // 0C/3, with chip_sends_caller_id; also on a card that is not activated.
  virtual void take_caller_id(HwPort /*port*/, const mdmf_cid_msg& /*message*/) const {}

  // 0C/4
  virtual void reverse_polarity(HwPort /*port*/) const {}

 protected:
  constexpr explicit StationDriver(const FamilyTraits& traits) : family(traits) {}
  ~StationDriver() = default;
};

const StationDriver& slc_driver();
const StationDriver& slac_driver();
const StationDriver& slm_driver();
const StationDriver& duslic_driver();
const StationDriver& vinetic_driver();

// What the service does for the drivers

// Runs one 10 ms sample of the loop through the port's hook, flash and dial-pulse detector.
void detect_hook(HwPort port, bool closed, const FamilyTraits& family);

// For a line that is not sampled, as its group is down or the line cools: what its loop was doing when the
// sampling stopped is over, and the detector starts again from the loop's state.
void forget_hook_timing(HwPort port);

// The ring_delay of a circuit on a common ring generator: eight in a row each start 200 ms after the other.
constexpr uint8_t staggered_ring_delay(unsigned circuit, uint8_t turn) { return 2 * ((circuit - turn) % 8); }

// The group's card or module is neither held in reset nor waiting for its restart.
bool is_reset_quiet(const StationGroup& group);

// A codec of the group has been programmed anew and has left its lines idle. The group's next pass sets
// them again, as after a reset. From any thread.
void restore_lines(const StationGroup& group);

// The wait before a bring-up, timed in the group's first port record. It ends after more than `seconds`,
// once the group is reset quiet and the MP has sent the codec law.
void start_settling(const StationGroup& group);
bool has_settled(const StationGroup& group, uint8_t seconds);

// Tells the MP that the bring-up has been given up.
void raise_card_alarm(Slot slot);

}  // namespace sp
