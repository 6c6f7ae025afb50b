// Layer-1 management (I.430). The S/T chip runs the activation handshake under the line-card driver; this
// entity asks for it, limits its time, and tells the data link how the line stands.
#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/timer.h"
#include "isdn_kit/entities.h"
#include "isdn_kit/management.h"
#include "isdn_kit/primitives.h"
#include "isdn_kit/state_table.h"
#include "platform/isdn_kit.h"

namespace brm {
namespace {

constexpr uint32_t activation_ms = 3000;  // T3 of a terminal, T1 of the network

enum class State : uint8_t { stopped, inactive, activating, active };
enum class Event : uint8_t { wanted, activated, deactivated, timeout, stop };

struct Line {
  State state = State::stopped;
  EntityTimer timer;
};

std::array<Line, access_count> lines;

void tell(Entity to, uint8_t nai, PhCode code) { o_send_message(make_primitive(Entity::mph, to, nai, code)); }

void activate(uint8_t nai) {
  tell(Entity::ph_d, nai, PH_ACT_RQ);
  lines[nai].timer.start(activation_ms, 0);
}

void report_active(uint8_t nai) {
  lines[nai].timer.stop();
  tell(Entity::dl_d, nai, PH_ACT_IN);
}

void report_inactive(uint8_t nai) {
  lines[nai].timer.stop();
  tell(Entity::dl_d, nai, PH_DEA_IN);
}

void deactivate(uint8_t nai) {
  tell(Entity::ph_d, nai, PH_DEA_RQ);
  report_inactive(nai);
}

using enum State;

// The data link asks for a line only while it has not heard that it is up, or has given up on it. One that is
// active here may have gone down behind a record that the device reader had no message for, so the driver is
// asked again, and answers at once where the line is up.
constexpr Transition<State, Event, void(uint8_t)> transitions[] = {
    {{inactive, active}, Event::wanted, activate, activating},
    {{inactive, activating}, Event::activated, report_active, active},
    {{activating, active}, Event::deactivated, report_inactive, inactive},
    {activating, Event::timeout, deactivate, inactive},
    {{activating, active}, Event::stop, deactivate},
};

void handle(uint8_t nai, Event event) {
  State& state = lines[nai].state;
  if (const auto* row = find_transition(transitions, state, event)) {
    row->action(nai);
    state = row->next.value_or(state);
  }
}

void stop(uint8_t nai) {
  handle(nai, Event::stop);
  lines[nai].state = stopped;
}

bool configure(const LayerConfig& config) {
  stop(config.nai);
  if (!lines[config.nai].timer.allocate(Entity::mph, config.nai)) return false;
  lines[config.nai].state = inactive;
  return true;
}

constexpr LayerManagement management{ph_config_rec::size, ph_config_rec::mode, configure, stop};

}  // namespace

void mph_d_sx(Msg msg) {
  if (msg->from == Entity::sm) return serve_system_management(std::move(msg), management);
  const uint8_t nai = msg->nai;
  if (nai >= access_count) return;
  if (msg->from == Entity::timer) {
    if (lines[nai].timer.accept(*msg)) handle(nai, Event::timeout);
    return;
  }
  switch (const uint8_t code = msg->code) {
    case PH_ACT_RQ: return handle(nai, Event::wanted);
    case PH_ACT_IN: return handle(nai, Event::activated);
    case PH_DEA_IN: return handle(nai, Event::deactivated);
    case MPH_INIT_RQ:
    case MPH_STOP_RQ:
    case MPH_SWITCH_RQ: return forward(std::move(msg), Entity::mph, Entity::ph_d, code);
    default: return;
  }
}

void mph_d_sx_var_init() { lines.fill({}); }

}  // namespace brm

// The line-card driver serves the chips' interrupts, so there is nothing left to do for this one.
void isac_sx_it(uint8_t /*chip*/, uint8_t /*status*/, uint8_t /*register_20*/, uint8_t /*register_2e*/,
                uint8_t /*register_61*/) {}
