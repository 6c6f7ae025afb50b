#include "sp_app/sli_service/slac/slac.h"

#include "os/mutex.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/line_power.h"
#include "sp_app/dli/dli.h"
#include "sp_app/sli_service/message_waiting.h"

namespace sp {
namespace {

constexpr uint8_t settling_seconds = 6;

// On a hybrid the first two states are the digital half's, which then hands over.
constexpr InitState analog_half_settling{4};

// Each shows eight loops; a 0 bit is a closed one.
constexpr std::array<uint16_t, 2> hook_registers{0x0100, 0x1100};
constexpr unsigned loops_per_register = 8;

constexpr uint16_t variant_register = 0x0180;
constexpr uint8_t variant_with_lamps = 0x55;

constinit Blinker blinker;

// The MP's reversal lasts as long as the call, and nothing but this would set it again after the codec has
// lost it. Main loop.
constinit PerPort<bool> REVERSED;

void set_slic(HwPort port, Slic state) {
  const os::Lock lock(os::SharedMutex::station_codecs);
  slac_codec(port).write_channel(port.position() % slac_channels, CodecCommand::slic_pins, os::raw(state));
}

// After a failure the card waits for the MP to activate it again, and then starts over.
void bring_up(const StationGroup& card) {
  const bool hybrid = is_hybrid(card.type);
  const InitState due = hybrid ? hybrid_awaits_codecs : InitState::not_started;
  const InitState settling = hybrid ? analog_half_settling : InitState::under_way;

  InitState& state = card.init_state();
  if (state == due) {
    start_settling(card);
    state = settling;
  } else if (state == settling && has_settled(card, settling_seconds)) {
    state = init_slc16_2(card) ? InitState::running : due;
    if (state == InitState::running) return;
    LP_CARD_STS[card.slot] = false;
    raise_card_alarm(card.slot);
  }
}

std::optional<Slic> message_signal(const StationGroup& card) {
  if (shows_messages_by_polarity()) return Slic::reversed;
  if (!is_hybrid(card.type) && SLOT_READ(card.slot, variant_register) == variant_with_lamps)
    return Slic::lamp;
  return std::nullopt;
}

class SlacDriver final : public StationDriver {
 public:
  constexpr SlacDriver() : StationDriver({.ring_trip_samples = 2, .caller_id_steps = codec_steps}) {}

  bool supervise(const StationGroup& card) const override {
    if (is_live(card)) return true;
    if (POWER_SLOT[card.slot]) bring_up(card);
    return false;
  }

  bool admit(HwPort port) const override {
    if (!SNO2PWRNO[port]) set_slic(port, Slic::open);
    return SNO2PWRNO[port];
  }

  // Any change of the line's state ends a reversal.
  void act(HwPort port, LineAction action) const override {
    REVERSED[port] = false;
    if (SCP_INIT_END[port.slot()] != InitState::running) return;
    switch (action) {
      case LineAction::answer:
      case LineAction::caller_id: return set_slic(port, Slic::active);
      case LineAction::open: return set_slic(port, Slic::open);
      default: return set_slic(port, Slic::idle);
    }
  }

  void sample(const StationGroup& card) const override {
    uint8_t open_loops = 0;
    for (const HwPort port : card.ports()) {
      const unsigned bit = port.position() % loops_per_register;
      if (bit == 0) open_loops = SLOT_READ(card.slot, hook_registers[port.position() / loops_per_register]);
      detect_hook(port, (open_loops >> bit & 1) == 0, family);
    }
  }

  uint8_t ring_delay(HwPort port, uint8_t turn) const override {
    return staggered_ring_delay(port.position(), turn);
  }

  void ring(HwPort port, bool burst) const override { set_slic(port, burst ? Slic::ringing : Slic::idle); }

  // A reversed call is reversed again, where another is answered.
  void restore_line(HwPort port) const override {
    if (REVERSED[port] && is_in(porttb[port], StationState::busy)) return set_slic(port, Slic::reversed);
    StationDriver::restore_line(port);
  }

  // A card that is reset or being brought up reverses the call once it runs.
  void reverse_polarity(HwPort port) const override {
    REVERSED[port] = is_in(porttb[port], StationState::busy);
    if (is_live(*group_of(port))) set_slic(port, Slic::reversed);
  }
};

constexpr SlacDriver driver;

}  // namespace

const StationDriver& slac_driver() { return driver; }

void slc16_2_mw_control() {
  const Blinker::Step step = blinker.tick(slc_msg_wait);
  if (step == Blinker::Step::none) return;
  const bool shown = step != Blinker::Step::first_phase_ends;

  for_each_station_group([shown](const StationGroup& card) {
    if (&card.driver() != &driver || !LP_CARD_STS[card.slot] || !driver.is_live(card)) return;
    const auto signal = message_signal(card);
    if (!signal) return;
    for (const HwPort port : card.ports()) {
      const port_rec& station = porttb[port];
      // The signal is a feed, and would end an open loop that the MP ordered.
      if (is_ringing(station) || is_off_hook(station) || has_loop_open(station)) continue;
      set_slic(port, shown && shows_message(station) ? *signal : Slic::idle);
    }
  });
}

}  // namespace sp
