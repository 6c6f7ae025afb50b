#include "sp_app/relay/t1_commands.h"

#include "sp_app/core/reset_lines.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/relay_queue.h"

namespace sp {

constinit PerSlot<os::Ring<t1_cmd_entry, 256>> T1_TABLE{};

namespace {

constexpr uint8_t no_value = 0xFF;

void queue_for_cas(const mid_msg_rec& msg, const t1_cmd_entry& entry) {
  const auto port = active_port(msg);
  if (port && is_cas_card(port->slot())) queue_t1_command(*local_port(msg.port()), entry);
}

void pass_setting(const mid_msg_rec& msg, T1Command command) {
  if (command != T1Command::setting_6 && msg.data(0) == no_value) return;
  queue_for_cas(msg, {.command = command, .value = msg.data(0)});
}

void set_whole_span(Slot slot, unsigned span, os::ConstBytes values) {
  uint8_t channel = span * channels_per_span;
  for (const uint8_t value : values) {
    T1_TABLE[slot].push({.command = T1Command::setting_6, .value = value, .channel = channel++});
  }
}

}  // namespace

bool is_cas_card(Slot slot) {
  return (cardtb[slot] == CardType::rovad && first_span(slot) == Signalling::cas) ||
         is_one_of(cardtb[slot], '+', ',') || has_rovad2_span(slot, Signalling::cas);
}

void queue_t1_command(LocalPort port, t1_cmd_entry entry) {
  entry.channel = port.value % (CUR_LPNO == 0 ? LocalPort::per_slot : channels_per_span);
  T1_TABLE[SNO2CARD[port]].push(entry);
}

// 1D/0: one value for each of a span's 24 channels.
void mid_1D_subid_0(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (msg.length() != mid_msg_rec::longest || !port || !is_cas_card(port->slot())) return;
  const Slot slot = port->slot();
  const os::ConstBytes values = msg.data_from(0, msg.data_length());
  if (cardtb[slot] != CardType::rovad2) return set_whole_span(slot, 0, values);
  if (ROVAD2_PART1[slot] == Signalling::cas) set_whole_span(slot, 0, values);
  if (ROVAD2_PART2[slot] == Signalling::cas && CUR_LPNO == 0) set_whole_span(slot, 1, values);
}

void mid_1D_subid_1(const mid_msg_rec& msg) { pass_setting(msg, T1Command::setting_6); }
void mid_1D_subid_2(const mid_msg_rec& msg) { pass_setting(msg, T1Command::setting_8); }
void mid_1D_subid_3(const mid_msg_rec& msg) { pass_setting(msg, T1Command::setting_14); }
void mid_20_subid_1(const mid_msg_rec& msg) { pass_setting(msg, T1Command::setting_6); }
void mid_20_subid_2(const mid_msg_rec& msg) { pass_setting(msg, T1Command::setting_8); }
void mid_20_subid_4(const mid_msg_rec& msg) { pass_setting(msg, T1Command::setting_17); }

void mid_26_subid_0(const mid_msg_rec& msg) {
  if (msg.data_length() < 2) return;
  const auto option = [&](size_t index) { return os::low_byte(msg.data(index) & 0x03); };
  queue_for_cas(msg, {.command = T1Command::line_options, .param5 = option(0), .param6 = option(1)});
}

// 2B/0: prepares a card for a program download.
void mid_2B_subid_0(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port || !is_one_of(cardtb[port->slot()], CardType::rovad, CardType::rovad2)) return;
  const Slot slot = port->slot();
  const uint8_t value = msg.data(0);
  const bool starts_load = is_one_of(value, enter_loader, 0xAA);

  if (first_span(slot) == Signalling::pri || has_rovad2_span(slot, Signalling::pri)) {
    mid_23_subid_0(msg);
  } else if (cardtb[slot] == CardType::rovad2 && starts_load) {
    PGM_LOAD_STATE[slot].set(load_state::loading);
    return mid_23_subid_0(msg);
  } else if (value != no_value) {
    queue_t1_command(*local_port(msg.port()), {.command = T1Command::load, .value = value});
  }
  if (starts_load) PGM_LOAD_STATE[slot].set(load_state::requested);
}

// 2D/0: resets the port's card, whatever its type.
void mid_2D_subid_0(const mid_msg_rec& msg) {
  constexpr uint8_t reset_ticks = 6;
  if (const auto port = active_port(msg)) slot_reset_hw(port->slot(), reset_ticks);
}

}  // namespace sp
