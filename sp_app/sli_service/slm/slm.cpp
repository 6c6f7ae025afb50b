#include "sp_app/sli_service/slm/slm.h"

#include "os/mutex.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/line_power.h"
#include "sp_app/sli_service/message_waiting.h"

namespace sp {
namespace {

constexpr uint8_t settling_seconds = 3;
constexpr uint8_t regulators_running = 0x0F;

// A 0 bit: the chip has something to report.
constexpr uint16_t status_register = 0x108F;
constexpr uint8_t status_bit(Module module, unsigned chip) {
  return (chip == 0 ? 0x08 : 0x01) << module.place();
}
constexpr uint8_t loop_closed = 0x01;  // in a signalling byte
constexpr uint8_t no_answer = 0xFF;    // what a codec that has lost its supply or clock reads

using GeneratorSetting = std::array<uint8_t, 11>;
constexpr GeneratorSetting NOR_D2_REG{0x00, 0x00, 0x00, 0x00, 0x37, 0x42, 0x11, 0x00, 0x00, 0x00, 0x00};
constexpr GeneratorSetting MW_D2_REG{0x00, 0x3A, 0x08, 0x03, 0x33, 0x00, 0xD3, 0x00, 0x00, 0x00, 0x00};

struct Line {
  bool closed = false;      // when its chip last answered
  bool unread = false;      // its chip did not answer the last read, so it is read until it does
  bool indicating = false;  // it was last told to show a message
};

constinit PerPort<Line> SLM_CH;
constinit PerModule<uint8_t> QSLAC_SRC_CNT;  // channels whose regulator has been started since the bring-up
constinit Blinker blinker;

Module module_at(HwPort port) { return {port.slot(), port.position() / PORT_NUMBER}; }

void write_channel(HwPort port, CodecCommand command, uint8_t value) {
  const Codec codec = slm_codec(port);
  const os::Lock lock(os::SharedMutex::station_modules);
  codec.select(slm_channel(port));
  codec.write(command, value);
}

void set_state(HwPort port, SystemState state) {
  SLM_CH[port].indicating = false;
  write_channel(port, CodecCommand::system_state, os::raw(state));
}

void set_generator(HwPort port, bool enabled, const GeneratorSetting& setting) {
  const Codec codec = slm_codec(port);
  const os::Lock lock(os::SharedMutex::station_modules);
  codec.select(slm_channel(port));
  codec.write(CodecCommand::generator_control, enabled ? 1 : 0);
  codec.write(CodecCommand::generator, setting);
}

void show_message(HwPort port, bool shown) {
  const SystemState signal = shows_messages_by_polarity() ? SystemState::reversed : SystemState::generator;
  set_generator(port, true, MW_D2_REG);
  set_state(port, shown ? signal : SystemState::idle);
  SLM_CH[port].indicating = shown;
}

// The chip tells of a change once, so a read that it did not answer must be made again.
void read_loops(HwPort first) {
  std::array<uint8_t, slm_channels> signalling{};
  const os::Lock lock(os::SharedMutex::station_modules);
  slow_slm_codec(first).read(CodecCommand::signalling, signalling);
  for (const HwPort port : Range(first, slm_channels)) {
    const uint8_t byte = signalling[slm_channel(port)];
    SLM_CH[port].unread = byte == no_answer;
    if (byte != no_answer) SLM_CH[port].closed = (byte & loop_closed) != 0;
  }
}

bool is_unread(HwPort first) {
  for (const HwPort port : Range(first, slm_channels)) {
    if (SLM_CH[port].unread) return true;
  }
  return false;
}

// After a failure the card's other modules stay in service.
void bring_up(const StationGroup& group) {
  InitState& state = group.init_state();
  if (state == InitState::not_started) {
    start_settling(group);
    state = InitState::under_way;
  } else if (state == InitState::under_way && has_settled(group, settling_seconds)) {
    QSLAC_SRC_CNT[group.module()] = 0;
    for (const HwPort port : group.ports()) SLM_CH[port] = {};
    state = init_slm(group.module()) ? InitState::running : InitState::given_up;
    if (state == InitState::given_up) raise_card_alarm(group.slot);
  }
}

class SlmDriver final : public StationDriver {
 public:
  constexpr SlmDriver() : StationDriver({.ring_trip_samples = 1, .caller_id_steps = codec_steps}) {}

  bool supervise(const StationGroup& group) const override {
    if (is_live(group)) return true;
    if (POWER_SLOT[group.slot]) bring_up(group);
    return false;
  }

  bool admit(HwPort port) const override {
    if (uint8_t& started = QSLAC_SRC_CNT[module_at(port)]; started < PORT_NUMBER) {
      write_channel(port, CodecCommand::regulator, regulators_running);
      ++started;
    }
    return SNO2PWRNO[port];
  }

  // The chip follows the hook by itself.
  void act(HwPort port, LineAction action) const override {
    switch (action) {
      case LineAction::answer: return set_generator(port, false, NOR_D2_REG);
      case LineAction::open: return set_state(port, SystemState::open);
      case LineAction::end_open:
      case LineAction::end_ring: return set_state(port, SystemState::idle);
      default: return;
    }
  }

  // The lamp service passes over a port without a message, and would leave its lamp as it last was.
  void keep_up(HwPort port) const override {
    const port_rec& station = porttb[port];
    if (SLM_CH[port].indicating && !shows_message(station) && !is_off_hook(station)) {
      set_state(port, SystemState::idle);
    }
  }

  void sample(const StationGroup& group) const override {
    const Module module = group.module();
    for (unsigned chip = 0; chip < slm_chips; ++chip) {
      const HwPort first = first_port_of_chip(module, chip);
      const bool has_news = (SLOT_READ(group.slot, status_register) & status_bit(module, chip)) == 0;
      if (has_news || is_unread(first) || QSLAC_SRC_CNT[module] < PORT_NUMBER) read_loops(first);
      for (const HwPort port : Range(first, slm_channels)) detect_hook(port, SLM_CH[port].closed, family);
    }
  }

  uint8_t ring_delay(HwPort port, uint8_t turn) const override {
    const unsigned chip = port.position() / slm_channels % slm_chips;
    return staggered_ring_delay(4 * chip + slm_channel(port), turn);
  }

  // The generator may have been set for the lamp.
  void keep_ringing(HwPort port) const override { set_generator(port, true, NOR_D2_REG); }

  void ring(HwPort port, bool burst) const override {
    set_state(port, burst ? SystemState::generator : SystemState::ring_pause);
  }
};

constexpr SlmDriver driver;

}  // namespace

const StationDriver& slm_driver() { return driver; }

void slm_mw_control() {
  const Blinker::Step step = blinker.tick(slm_msg_wait);
  if (step == Blinker::Step::none) return;
  const bool shown = step != Blinker::Step::first_phase_ends;

  for_each_station_group([shown](const StationGroup& group) {
    if (group.type != CardType::slm || !LP_CARD_STS[group.slot] || !driver.is_live(group)) return;
    for (const HwPort port : group.ports()) {
      // The lamp feed would end an open loop that the MP ordered.
      if (shows_message(porttb[port]) && !has_loop_open(porttb[port])) show_message(port, shown);
    }
  });
}

}  // namespace sp
