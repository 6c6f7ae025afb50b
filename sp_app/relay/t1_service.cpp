// Follows the mode of the T1/E1 cards, and carries events and line commands for spans in CAS mode.
#include <bit>

#include "sp_app/relay/paged_mailbox.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/relay_queue.h"
#include "sp_app/relay/t1_commands.h"
#include "sp_app/relay/t1_events.h"

namespace sp {
namespace {

using namespace paged_mailbox;

using CommandBytes = std::array<uint8_t, sizeof(t1_cmd_entry)>;

constexpr uint8_t entries_per_box = 15;

constinit PerSlot<uint16_t> card_ipc_intclr{};

CardMessage box_entry(Slot slot, unsigned index) {
  return {slot, static_cast<uint16_t>(2 * sizeof(CommandBytes) * index)};
}

void read_modes(Slot slot, bool serves_second_span) {
  const uint8_t mode = card_read(slot, mode_register);
  t1_pri_id_flag_low[slot] = SpanMode(mode & 0x03);
  t1_pri_id_flag_high[slot] = SpanMode(mode >> 4 & 0x03);
  if (cardtb[slot] != CardType::rovad2) {
    ROVAD2_PART1[slot] = ROVAD2_PART2[slot] = Signalling::none;
    return;
  }
  ROVAD2_PART1[slot] = first_span(slot);
  if (serves_second_span) ROVAD2_PART2[slot] = signalling_of(t1_pri_id_flag_high[slot]);
}

// Hands waiting commands to `send` while `has_room`. A command that enters the loader is the last.
template <class HasRoom, class Send>
void drain_commands(Slot slot, HasRoom has_room, Send send) {
  while (has_room() && !T1_TABLE[slot].empty()) {
    const t1_cmd_entry entry = *T1_TABLE[slot].pop();
    send(entry);
    if (entry.value != enter_loader) continue;
    if (PGM_LOAD_STATE[slot].has(load_state::requested)) PGM_LOAD_STATE[slot].set(load_state::loading);
    return;
  }
}

void T1PRI_RX_SRV(Slot slot) {
  if (!is_full(slot, receive_box)) return;
  if (const uint8_t waiting = receive_box.waiting(slot, entries_per_box)) {
    select(slot, Page::first_receive);
    for (unsigned index = 0; index < waiting; ++index) take_t1_event(box_entry(slot, index));
  }
  empty_receive_box(slot);
}

void T1PRI_TX_SRV(Slot slot) {
  if (is_full(slot, transmit_box)) return;
  select(slot, Page::first_transmit);
  uint8_t sent = 0;
  const auto has_room = [&] { return sent < entries_per_box; };
  drain_commands(slot, has_room, [&](t1_cmd_entry entry) {
    entry.channel %= channels_per_span;
    box_entry(slot, sent++).write(std::bit_cast<CommandBytes>(entry));
  });
  if (sent == 0) return;
  select(slot, Page::control);
  transmit_box.mark_full(slot, sent);
  card_write(slot, attention_register, sent);
}

// A two-span card takes its line commands inside relay records, as its other span may be in PRI mode.
RelayRecord wrapped(const t1_cmd_entry& entry) {
  constexpr uint8_t load_id = 0x2B;
  const bool load = entry.command == T1Command::load;
  std::array<uint8_t, 2 + sizeof(CommandBytes)> data{load ? entry.value : uint8_t{0}, 0xFF};
  os::put_bytes(data, 2, std::bit_cast<CommandBytes>(entry));
  const bool second_span = entry.channel >= channels_per_span;
  return RelayRecord::of(second_span, 20, load ? load_id : 0, load ? 0 : cas_message_id, data);
}

void ROVAD2_T1E1_TX_SRV(Slot slot) {
  const auto has_room = [=] { return !BRI_TABLE[slot].full(); };
  drain_commands(slot, has_room, [=](const t1_cmd_entry& entry) { BRI_TABLE[slot].push(wrapped(entry)); });
}

void serve_cas(Slot slot) {
  if (cardtb[slot] == CardType::rovad && first_span(slot) == Signalling::cas) {
    if (open_when_new(slot, init_T1PRI)) return;
    T1PRI_RX_SRV(slot);
    T1PRI_TX_SRV(slot);
  } else if (cardtb[slot] == CardType::rovad2 && SCP_INIT_END[slot] == mailbox_open) {
    ROVAD2_T1E1_TX_SRV(slot);
  }
}

void follow_modes(Slot slot) {
  select(slot, Page::control);
  card_read(slot, card_ipc_intclr[slot]);
  card_write(slot, card_ipc_intclr[slot], 0);
  select(slot, Page::control);
  read_modes(slot, CUR_LPNO == 0);
}

bool is_t1_card(Slot slot) { return is_one_of(CARDID[slot], CardClass::rovad, CardClass::rovad2); }

}  // namespace

// What the slot's last card left would make the new one pass for a T1/E1 card, or for one in its loader.
void ini_card_ipc(Slot slot) {
  PGM_LOAD_STATE[slot] = {};
  ROVAD2_PART1[slot] = ROVAD2_PART2[slot] = Signalling::none;
  t1_pri_id_flag_low[slot] = cardtb[slot] == CardType::rovad ? SpanMode::t1_cas : SpanMode::t1_pri;
  if (is_t1_card(slot)) card_ipc_intclr[slot] = interrupt_clear_register;
}

void init_T1PRI(Slot slot) {
  open(slot);
  read_modes(slot, true);
}

void t1_srv() {
  for (const Slot slot : card_slots) {
    if (LP_CARD_STS[slot] && !is_being_loaded(slot)) serve_cas(slot);
  }
  for (const Slot slot : card_slots) {
    if (is_t1_card(slot) && SCP_INIT_END[slot] == mailbox_open) follow_modes(slot);
  }
}

}  // namespace sp
