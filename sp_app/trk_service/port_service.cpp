// The main loop's walk over the trunks: it brings codecs up when their time has come, and gives every port
// one step of its state machine.
#include <utility>

#include "sp_app/core/alarms.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_identity.h"
#include "sp_app/core/line_reports.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/trk_service/machines/call_steps.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/qslac/bring_up.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp::trunk {
namespace {

constexpr unsigned alarm_position = 3;
constexpr unsigned spare_position = 7;

constinit PerSlot<bool> HELD_IN_RESTART{};  // a register card's lines were left alone in the last pass

// In seconds, before a bring-up.
constexpr uint8_t card_settling_time = 6;
constexpr uint8_t module_settling_time = 3;

const StateTable* machine_of(CardType kind) {
  using enum CardType;
  switch (kind) {
    case loop4:
    case loop4_plain:
    case loop6:
    case loop7:
    case loop8:
    case qslac8:
    case qslac16:
    case trm: return &loop_jump_table;
    case em3:
    case em4:
    case em4_plain: return &enm_jump_table;
    case did: return &did_jump_table[DID_ID_table];
    case ground_start: return &gnd_jump_table;
    case ring_down: return &rnd_jump_table;
    case did_dod: return &diod_jump_table;
    default: return nullptr;
  }
}

void step(const StateTable& machine, port_rec& port) {
  if (!machine.has(port.state)) {
    port.state = idle_state;
    port.line_flags = {};
  }
  machine.run(port.state, port);
}

bool wants_path_codes_again(Slot slot) {
  constexpr uint16_t path_option_register = 0x1010;
  constexpr uint8_t codes_are_volatile = 0x80;
  return SLOT_READ(slot, path_option_register) == codes_are_volatile;
}

void finish_digit(port_rec& port) {
  port.port_flags.clear(port_flag::digit_running | port_flag::digit_end);
  dgtend_msg(HNO2SNO[port.hno], port.mp_seq);

  if (is_register_card(port.hno.slot())) {
    if (!feeds_line(port))
      drive(port, port.port_kind == CardType::did_dod ? Drive::dod_closed : Drive::closed);
    connect_channel(port);
  }
  if (wants_path_codes_again(port.hno.slot())) send_path_codes(port);
}

void trk_port_service(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    if (const StateTable* machine = machine_of(port.port_kind)) step(*machine, port);
    if (port.port_flags.has_all(port_flag::digit_running | port_flag::digit_end)) finish_digit(port);
  }
}

// The seven-trunk card's eighth circuit has no state machine, and is always connected.
void misc_7trk(port_rec& port) { connect_channel(port); }

// A call whose loop a reset has opened ends with it, also where the MP has switched the loop's supervision
// off, and nothing may close the loop again: not even the end of the break with which the MP had it answered.
void let_loop_open(port_rec& port) {
  if (port.state == idle_state) return;
  port.trk_flags.clear(trk_flag::answer_with_break);
  port.trk_flags.set(trk_flag::loop_opened);
}

// A bring-up resets the codecs, which opens their loops as a register card's reset does. Their pins are then
// as the bring-up has set them, which is what a later repair of a codec must put back.
void cut_calls(Range<HwPort> ports) {
  for (const HwPort number : ports) {
    port_rec& port = porttb[number];
    cut_by_reset(port);
    let_loop_open(port);
    port.told.clear(told_flag::line);
  }
}

// The reset has wiped what the card was told, and the calls that go on, and the idle lines that listen, need
// it again.
void resume_calls(Slot slot) {
  for (const HwPort number : circuits_of(slot)) {
    port_rec& port = porttb[number];
    cut_by_reset(port);
    ends_with_its_loop(port) ? let_loop_open(port) : tell_again(port);
  }
}

// A card in reset reads its identification where its lines should be, and a pulled one all ones: either
// would pass for signals.
void serve_register_card(Slot slot) {
  if (is_restarting(slot)) {
    HELD_IN_RESTART[slot] = true;
    return;
  }
  if (!card_answers(slot)) return;
  if (std::exchange(HELD_IN_RESTART[slot], false)) resume_calls(slot);
  if (has_alarm_input(slot)) ALM_port_service(porttb[port_at(slot, alarm_position)]);
  if (cardtb[slot] == CardType::loop7) misc_7trk(porttb[port_at(slot, spare_position)]);
  trk_port_service(trunks_of(slot));
}

// The wait borrows the first port's timer, which a release of that port stops.
bool has_settled(InitState& state, port_rec& first, uint8_t settling_time) {
  if (state == InitState::not_started) {
    timer_1s.start(first);
    state = InitState::under_way;
  }
  if (state != InitState::under_way) return false;
  resume(first, timer_1s);
  return first.tmr_1s > settling_time;
}

// A call that was up when the codecs were reset still needs the timer.
void give_timer_back(port_rec& first) {
  first.state == idle_state ? cancel(first, timer_1s) : timer_1s.start(first);
}

// A whole card counts as the module in its slot's first place.
bool conclude_bring_up(Module unit) {
  give_timer_back(porttb[port_at(unit, 0)]);
  if (TRK16_INIT_FAIL[unit] == 0) return true;
  TRK16_INIT_FAIL[unit] = 0;
  DEVICE_alarm_status_msg(SLOT2SNO[unit.slot()], DeviceAlarm::line_card, 1, unit.slot().value);
  return false;
}

// A card in reset does not drive the bus, which would read as ringing on every line.
bool is_in_service(Slot slot, InitState state) { return state == InitState::running && !is_restarting(slot); }

void serve_qslac_card(Slot slot) {
  if (!card_answers(slot)) return;
  InitState& state = SCP_INIT_END[slot];
  if (is_in_service(slot, state)) return trk_port_service(circuits_of(slot));
  if (!has_settled(state, porttb[port_at(slot, 0)], card_settling_time)) return;
  if (is_restarting(slot)) return;

  CARDID[slot] == CardClass::qslac16 ? init_new16trk(slot) : init_new8trk(slot);
  cut_calls(circuits_of(slot));
  if (conclude_bring_up(Module(slot, 0))) {
    state = InitState::running;
  } else {
    LP_CARD_STS[slot] = false;
  }
}

void serve_module(Module module) {
  InitState& state = UNI_INIT_END[module];
  if (is_in_service(module.slot(), state)) return trk_port_service(ports_of(module));
  if (!has_settled(state, porttb[port_at(module, 0)], module_settling_time)) return;
  if (is_restarting(module)) return;

  init_trm(module);
  cut_calls(ports_of(module));
  state = conclude_bring_up(module) ? InitState::running : InitState::given_up;
}

void serve_slot(Slot slot) {
  if (is_register_card(slot)) return serve_register_card(slot);
  if (is_qslac_card(slot)) return serve_qslac_card(slot);
  if (!has_module(slot, module_kind::trm) || !card_answers(slot)) return;
  for (const Module module : modules_of(slot)) {
    if (is_trunk_module(module)) serve_module(module);
  }
}

}  // namespace

bool can_be_seized(const port_rec& port) {
  const StateTable* machine = machine_of(port.port_kind);
  return machine != nullptr && machine->has(seizure_state);
}

}  // namespace sp::trunk

void sp::port_srv() {
  for (const Slot slot : all_slots) {
    if (LP_CARD_STS[slot]) trunk::serve_slot(slot);
  }
}
