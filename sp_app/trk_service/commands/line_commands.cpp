// The MP's commands for a call on a trunk. On an analog trunk most of them only leave a request for the state
// machine; for a T1/E1 span in channel-associated signalling they are queued for the card.
#include "sp_app/core/dial_digits.h"
#include "sp_app/relay/t1_commands.h"
#include "sp_app/trk_service/machines/call_steps.h"
#include "sp_app/trk_service/trunk_cards.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using namespace trunk;

// The record of an active port on analog trunk hardware. For a span's channel there is none, and the
// command for its card is queued instead.
port_rec* analog_port(const mid_msg_rec& msg, std::optional<t1_cmd_entry> for_span = std::nullopt) {
  const auto port = active_port(msg);
  if (!port) return nullptr;
  if (is_on_trunk_hardware(*port)) return &porttb[*port];
  if (for_span && is_cas_card(port->slot())) queue_t1_command(*local_port(msg.port()), *for_span);
  return nullptr;
}

bool is_busy_trunk(const port_rec* port) {
  return port != nullptr && check_trunk(port->port_kind) && is_busy(*port);
}

void mute(const port_rec& port) {
  if (CARDID[port.hno.slot()] == CardClass::register_trunk) mute_path(port);
}

void clear_at_once(port_rec& port) {
  porttb_allclr(port);
  mute(port);
  if (is_behind_codec(port) || (is_register_card(port.hno.slot()) && !feeds_line(port))) open_loop(port);
  okrls_msg(port.hno, 0);
}

void request_ring_down(const mid_msg_rec& msg, uint8_t request) {
  const auto number = hardware_port(msg.port());
  if (!number) return;
  port_rec& port = porttb[*number];
  if (port.port_kind == CardType::ring_down && is_busy(port)) port.request = {request};
}

}  // namespace

// 03/1: dials one digit by pulses.
void mid_3_subid_1(const mid_msg_rec& msg) {
  if (msg.data_length() < 5) return;
  const uint8_t digit = msg.data(0);
  const uint8_t tag = msg.data(4);
  port_rec* port = analog_port(msg, {{.command = T1Command::dial, .value = digit, .param4 = tag}});
  const auto pulses = MP2DIALDGT(os::low_nibble(digit));
  if (!is_busy_trunk(port) || !pulses) return;

  mute(*port);
  port->digit = *pulses;
  port->mp_seq = tag;
  port->port_flags.clear(port_flag::digit_end);
  port->line_flags.clear(line_flag::digit_timed);
  port->port_flags.set(port_flag::digit_running);
  port->line_flags.set(line_flag::dialling);
}

// 05/2: seizes the trunk for a test, even in the middle of a call.
void mid_5_subid_2(const mid_msg_rec& msg) {
  const auto number = active_port(msg);
  if (!number) return;
  port_rec* port = analog_port(msg, {{.command = T1Command::loop_test}});

  if (port != nullptr && can_be_seized(*port)) {
    port->port_flags.set(port_flag::line_test | port_flag::busy);
    port->state = seizure_state;
  } else if (port != nullptr || !is_cas_card(number->slot())) {
    diag_msg(*number, os::raw(Outcome::no_response));
  }
}

void mid_E_subid_0(const mid_msg_rec& /*msg*/) {}

// 0E/1: seizes the trunk for an outgoing call.
void mid_E_subid_1(const mid_msg_rec& msg) {
  port_rec* port = analog_port(msg, {{.command = T1Command::seize}});
  if (port == nullptr) return;
  if (is_busy(*port)) return loop_msg(port->hno, os::raw(Outcome::line_busy));
  if (!can_be_seized(*port)) return loop_msg(port->hno, os::raw(Outcome::no_response));

  port->state = seizure_state;
  port->hook_events = {};
  port->port_flags.set(port_flag::busy | port_flag::outgoing);
}

// 0E/2: releases the trunk.
void mid_E_subid_2(const mid_msg_rec& msg) {
  port_rec* port = analog_port(msg, {{.command = T1Command::release}});
  if (is_busy_trunk(port)) {
    port->hook_events.set(mp_request::release);
  } else if (port != nullptr) {
    clear_at_once(*port);
  }
}

// 0E/3: answers. On request the line is opened for two seconds, one second into the call.
void mid_E_subid_3(const mid_msg_rec& msg) {
  const bool with_break = msg.data(0) == 1;
  port_rec* port = analog_port(msg, {{.command = T1Command::answer, .param5 = with_break}});
  if (port == nullptr || !is_busy(*port)) return;
  if (check_trunk(port->port_kind)) port->hook_events.set(mp_request::answer);
  port->trk_flags.assign(trk_flag::answer_with_break, with_break);
}

// 0E/4: flashes for a number of line scans, and reports the end to a task.
void mid_E_subid_4(const mid_msg_rec& msg) {
  if (msg.data_length() < 2) return;
  const uint8_t length = msg.data(0);
  const uint8_t task = msg.data(1);
  port_rec* port = analog_port(
      msg, {{.command = T1Command::flash, .param1 = task, .param5 = length, .param6 = msg.data(2)}});
  if (!is_busy_trunk(port)) return;
  port->duration = length;
  port->mp_seq = task;
  port->hook_events.clear(mp_request::flash_cut);  // a flash that a reset cut is no business of this one
  port->hook_events.set(mp_request::flash);
}

// 0E/5: ends the dialling of an Italian DID call.
void mid_E_subid_5(const mid_msg_rec& msg) {
  if (port_rec* port = analog_port(msg); is_busy_trunk(port))
    port->hook_events.set(mp_request::second_answer);
}

// 0E/8: listens to a register card's line without closing its loop, or stops.
void mid_E_subid_8(const mid_msg_rec& msg) {
  port_rec* port = analog_port(msg);
  if (port == nullptr || !is_register_card(port->hno.slot()) || !check_trunk(port->port_kind)) return;
  if (msg.data(0) == 1) {
    drive(*port, Drive::listen);
    connect_channel(*port);
  } else {
    disconnect_path(*port);
    drive(*port, Drive::idle);
  }
}

void mid_2A_subid_2(const mid_msg_rec& msg) { request_ring_down(msg, ring_down_request::ring); }
void mid_2A_subid_3(const mid_msg_rec& msg) { request_ring_down(msg, ring_down_request::withdrawn); }

}  // namespace sp
