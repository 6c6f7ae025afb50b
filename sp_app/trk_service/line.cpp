/*
 * Carries out a trunk's line operations, by register writes for the older cards and through the
 * slac_ functions for ports behind a codec. On the register side drive, operate and tell_path note
 * in the port record what they write, and tell_again replays those notes after a reset. Pulses and
 * a mute bypass the notes, since a replay would dial again or silence the call. The path functions
 * do nothing for a codec port, except send_path_codes, whose callers must know that the port has
 * registers.
 */
#include "sp_app/trk_service/line.h"

#include "sp_app/core/bus.h"
#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/parameters.h"
#include "sp_app/trk_service/qslac/pins.h"

namespace sp::trunk {
namespace {

constexpr uint8_t no_card = 0xFF;
constexpr uint8_t dial_command = 0x20;
constexpr uint8_t loop_relay = 0x10;

namespace path_command {
constexpr uint8_t connect = 0x80;
constexpr uint8_t first_code = 0xC0;
constexpr uint8_t second_code = 0xA0;
}  // namespace path_command

uint8_t channel(const port_rec& port) { return HNO2CH[port.hno] % HwPort::per_slot; }

void write_path(const port_rec& port, uint8_t command) {
  SLOT_WRITE(port.reg_addr + path_register_offset, command);
}

// Any relay but the two DID ones falls to ring_send, so a new Relay value needs its own case here,
// or two relays would share one flag.
uint8_t told_flag_of(Relay relay) {
  switch (relay) {
    case Relay::did_answer: return told_flag::did_answer;
    case Relay::did_mode: return told_flag::did_mode;
    default: return told_flag::ring_send;
  }
}

// A disconnect is noted as well: the path flag stays set and told_path holds the bare channel
// number, so a replay writes the disconnect again.
void tell_path(port_rec& port, uint8_t command) {
  write_path(port, command);
  port.told_path = command;
  port.told.set(told_flag::path);
  // The codes hold while the path is through, also when a wink's end connects its channel once more.
  if ((command & path_command::connect) == 0) port.told.clear(told_flag::path_codes);
}

}  // namespace

bool senses(const port_rec& port, uint8_t signals) {
  const uint8_t sample = SLOT_READ(port.reg_addr);
  return sample != no_card && (sample & signals) != 0;
}

void drive(port_rec& port, Drive value) {
  SLOT_WRITE(port.reg_addr, os::raw(value));
  port.told_line = os::raw(value);
  port.told.set(told_flag::line);
  // Set by any value with bit 0x10, such as closed (0x11), and not cleared by a later idle or
  // dod_break (0x41): the flag tells that the line has been taken, not that it is held now.
  if ((os::raw(value) & loop_relay) != 0) port.told.set(told_flag::seized);
}

// The count shares its byte with the command, so it must stay below 0x20; five pulses go out as
// 0x25.
void send_pulses(const port_rec& port, uint8_t count) { SLOT_WRITE(port.reg_addr, dial_command | count); }

void operate(port_rec& port, Relay relay, bool on) {
  SLOT_WRITE(port.reg_addr + os::raw(relay), on ? 0xFF : 0x00);
  port.told.assign(told_flag_of(relay), on);
}

void connect_channel(port_rec& port) {
  if (!is_behind_codec(port)) tell_path(port, path_command::connect | channel(port));
}

void send_path_codes(port_rec& port) {
  write_path(port, path_command::first_code | parameters(port).first_path_code);
  write_path(port, path_command::second_code | parameters(port).second_path_code);
  port.told.set(told_flag::path_codes);
}

void connect_path(port_rec& port) {
  if (is_behind_codec(port)) return;
  connect_channel(port);
  send_path_codes(port);
}

void disconnect_path(port_rec& port) {
  if (!is_behind_codec(port)) tell_path(port, channel(port));
}

void end_wink(port_rec& port) {
  if (port.port_kind != CardType::did) drive(port, Drive::idle);
  connect_channel(port);
  port.line_flags.clear(line_flag::send_wink);
}

// For channel 3 this writes 0x03, as disconnect_path does, but leaves told_path at the 0x83 of
// connect_channel, so tell_again connects the channel again.
void mute_path(const port_rec& port) {
  if (!is_behind_codec(port)) write_path(port, channel(port));
}

bool ends_with_its_loop(const port_rec& port) {
  using enum CardType;
  if (!port.told.has(told_flag::seized)) return false;
  switch (port.port_kind) {
    case loop4:
    case loop4_plain:
    case loop6:
    case loop7:
    case loop8:
    case ground_start: return true;
    case did_dod: return port.port_flags.has(port_flag::outgoing);
    default: return false;
  }
}

void tell_again(port_rec& port) {
  // A copy, because the calls below change port.told: replaying a disconnect clears path_codes,
  // and codes that were sent after it, as in did_state_4, would be left out.
  const os::Bits told = port.told;
  if (told.has(told_flag::line)) drive(port, Drive{port.told_line});
  for (const Relay relay : {Relay::did_answer, Relay::did_mode, Relay::ring_send}) {
    if (told.has(told_flag_of(relay))) operate(port, relay, true);
  }
  if (told.has(told_flag::path)) tell_path(port, port.told_path);
  if (told.has(told_flag::path_codes)) send_path_codes(port);
}

bool is_ringing(const port_rec& port) {
  return is_behind_codec(port) ? trk_ring_det[port.hno] : senses(port, sense::ringing);
}

bool may_be_ringing(const port_rec& port) {
  return is_behind_codec(port) ? trk_ring_det[port.hno] : (SLOT_READ(port.reg_addr) & sense::ringing) != 0;
}

bool has_loop_current(const port_rec& port) {
  return is_behind_codec(port) ? slac_batt_check(port) : senses(port, sense::loop_current);
}

void close_loop(port_rec& port) {
  is_behind_codec(port) ? slac_control(port, SlicOutput::loop_closed) : drive(port, Drive::closed);
}

void open_loop(port_rec& port) {
  is_behind_codec(port) ? slac_control(port, SlicOutput::loop_open) : drive(port, Drive::idle);
}

uint8_t polarity_sample(const port_rec& port) {
  if (is_behind_codec(port)) return slac_prs_detect(port) ? sense::polarity : 0;
  const uint8_t sample = SLOT_READ(port.reg_addr);
  // Returning the accepted pattern makes is_reversal compare it with itself, so a card that does
  // not answer never looks like a reversal.
  return sample == no_card ? port.cad_pattern : sample;
}

}  // namespace sp::trunk
