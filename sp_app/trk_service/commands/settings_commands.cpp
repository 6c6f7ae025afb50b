// The MP's commands that set trunk timings and line attributes.
#include "sp_app/core/line_power.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/relay/t1_commands.h"
#include "sp_app/trk_service/line.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

constexpr uint8_t attribute_reset = 20;  // 100 ms ticks
constexpr unsigned trunk_attributes = 16;

void store_parameters(trunk_param_rec& record, const mid_msg_rec& msg) {
  constexpr uint8_t unspecified = 255;
  constexpr uint8_t long_digit_pause = 20;

  record.release_guard = msg.data(0);
  record.ring_off_time = msg.data(1);
  record.debounce = msg.data(2);
  record.detection_time = msg.data(3);
  record.loop_loss_time = msg.data(4);
  record.wink_length = msg.data(5);
  record.start_type = StartType{msg.data(6)};
  record.early_caller_id = msg.data(7) == 1;
  record.charging = Charging{msg.data(8)};
  record.reversal_class = msg.data(9);
  record.digit_pause = msg.data(10) == unspecified ? long_digit_pause : msg.data(10);
  record.first_path_code = msg.data(11);
  record.second_path_code = msg.data(12);
}

// For the card whose circuits can each be any of three kinds.
void select_signalling(port_rec& port, uint8_t choice) {
  constexpr CardType kinds[] = {CardType::em4, CardType::did, CardType::ring_down};
  port.port_kind = kinds[choice < std::size(kinds) ? choice : 0];

  const bool did = port.port_kind == CardType::did;
  operate(port, Relay::ring_send, false);
  drive(port, did ? Drive::did_feed : Drive::idle);
  operate(port, Relay::did_answer, false);
  operate(port, Relay::did_mode, did);
}

void send_parameters_to_span(LocalPort port, const trunk_param_rec& record) {
  constexpr uint8_t longest_loss_time = 5;
  const uint8_t loss_time =
      record.loop_loss_time < longest_loss_time ? record.loop_loss_time : longest_loss_time;

  queue_t1_command(port, {.command = T1Command::first_parameters,
                          .param5 = record.ring_off_time,
                          .param6 = record.detection_time,
                          .param7 = record.debounce});
  queue_t1_command(port, {.command = T1Command::second_parameters,
                          .param5 = loss_time,
                          .param6 = record.release_guard,
                          .param7 = record.wink_length});
}

// Which ports are left for their driver to program anew.
enum class Mark { none, changed, all };

// Stops at the end of the slot, and tells whether any attribute has changed.
bool store_attributes(HwPort first, os::ConstBytes attributes, Mark mark = Mark::none) {
  bool any_changed = false;
  HwPort next = first;
  for (const uint8_t attribute : os::slice(attributes, 0, HwPort::per_slot - first.position())) {
    port_rec& port = porttb[next];
    const bool changed = port.port_attr != attribute;
    port.port_attr = attribute;
    if (mark == Mark::all || (mark == Mark::changed && changed)) port.attr_changed = true;
    any_changed |= changed;
    next = next + 1;
  }
  return any_changed;
}

}  // namespace

// 08/0: the timings that all trunks share.
void mid_8_subid_0(const mid_msg_rec& msg) {
  const bool for_all = msg.data(1) == 0;
  if (!for_all && !acts_for(msg.data(2))) return;
  make_ratio = msg.data(3);
  pulse_1020 = msg.data(4) != 0 ? twenty_pulses_a_second : ten_pulses_a_second;
  rd_ring_off_check_tm = msg.data(7);
  rd_ring_on_duration = msg.data(8);
}

// 09/0: the parameters of one trunk, whether or not its card is there.
void mid_9_subid_0(const mid_msg_rec& msg) {
  const auto local = local_port(msg.port());
  if (!local) return;
  const HwPort port = SNO2HNO[*local];
  const Slot slot = port.slot();

  store_parameters(portdb[port], msg);
  if (cardtb[slot] == CardType::codec_legacy) select_signalling(porttb[port], msg.data(13));
  if (LP_CARD_STS[slot] && !is_on_trunk_hardware(port) && is_cas_card(slot)) {
    send_parameters_to_span(*local, portdb[port]);
  }
}

// 09/2: the attributes of consecutive station ports. A SLAC card takes them only at its bring-up.
void mid_9_subid_2(const mid_msg_rec& msg) {
  const auto first = active_port(msg);
  if (!first) return;
  const Slot slot = first->slot();
  const CardTraits card = traits(cardtb[slot]);

  if (is_universal(slot)) {
    store_attributes(*first, msg.data_from(0, PORT_NUMBER), Mark::changed);
  } else if (card.family == StationFamily::vinetic) {
    store_attributes(*first, msg.data_from(0, card.stations), Mark::all);
  } else if (card.family == StationFamily::slac &&
             store_attributes(*first, msg.data_from(0, card.stations))) {
    power_slot_control(slot, false);
    slot_reset_hw(slot, attribute_reset);
  }
}

// 09/3: the attributes of consecutive trunks behind codecs, which take them at a new bring-up.
void mid_9_subid_3(const mid_msg_rec& msg) {
  const auto first = active_port(msg);
  if (!first) return;
  const Slot slot = first->slot();

  if (is_qslac_trunk(cardtb[slot])) {
    if (!store_attributes(*first, msg.data_from(0, trunk_attributes))) return;
    slot_reset_hw(slot, attribute_reset);
    SCP_INIT_END[slot] = InitState::not_started;
  } else if (const auto module = trunk_module_of(*first)) {
    const bool changed = store_attributes(*first, msg.data_from(0, PORT_NUMBER));
    if (!changed || UNI_INIT_END[*module] != InitState::running) return;
    uni_reset_hw(*module, attribute_reset);
    UNI_INIT_END[*module] = InitState::not_started;
  }
}

}  // namespace sp
