#include "platform/rtos.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/relay/bri_mailbox.h"
#include "sp_app/relay/paged_mailbox.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/relay_queue.h"
#include "sp_app/relay/t1_commands.h"

namespace sp {
namespace {

// A BRI line has two system ports; the cards with one line always report the first.
void take_bri_message(const CardMessage& message) {
  if (cardtb[message.slot] == CardType::bri) {
    message.write(CardMessage::line, os::low_nibble(message.read(CardMessage::line)));
    message.write(CardMessage::line, 2 * message.read(CardMessage::line));
  } else {
    message.write(CardMessage::line, 0);
  }
  if (message.read(CardMessage::id) != CardMessage::link_id) board_ipctx_regist(message);
}

void put_bri_record(const CardMessage& message, RelayRecord record) {
  record.turn_length();
  message.write(record.bytes);
  rtl_printf("\n[BRI TX ]: %d:", message.slot.value);
  for (const uint8_t byte : record.bytes) rtl_printf(" %02x", byte);
}

void BRI_RX_SRV(Slot slot) { bri_mailbox::receive(slot, take_bri_message); }
void BRI_TX_SRV(Slot slot) { bri_mailbox::transmit(slot, BRI_TABLE[slot], put_bri_record); }

void relay_bri(Slot slot) {
  BRI_RX_SRV(slot);
  BRI_TX_SRV(slot);
}

// In CAS mode the T1 service has the mailbox, except during a program download.
void relay_rovad(Slot slot) {
  const bool pri = first_span(slot) == Signalling::pri;
  if (!pri && !is_being_loaded(slot)) return;
  ROVAD_RX_SRV(slot);
  ROVAD_TX_SRV(slot);
  if (!pri) end_finished_load(slot);
}

void relay_rovad2(Slot slot) {
  ROVAD2_RX_SRV(slot);
  ROVAD2_PRI_TX_SRV(slot);
  if (is_being_loaded(slot)) end_finished_load(slot);
}

void serve(Slot slot, void (*open)(Slot), void (*relay)(Slot)) {
  if (!open_when_new(slot, open) && SCP_INIT_END[slot] == mailbox_open) relay(slot);
}

}  // namespace

void bri_mailbox::receive(Slot slot, void (*take)(const CardMessage&)) {
  select(slot, Page::receive);
  if (!box.is_full(slot)) return;
  const uint8_t waiting = box.waiting(slot, capacity);
  for (unsigned index = 0; index < waiting; ++index) take(message(slot, index));
  box.mark_empty(slot);
}

void init_BRI(Slot slot) {
  for (const auto page : {bri_mailbox::Page::transmit, bri_mailbox::Page::receive}) {
    bri_mailbox::select(slot, page);
    bri_mailbox::box.open(slot);
  }
}

void BRI_SRV() {
  for (const Slot slot : card_slots) {
    if (!LP_CARD_STS[slot]) continue;
    switch (cardtb[slot]) {
      case CardType::bri:
      case CardType::bri_b:
      case CardType::bri_c: serve(slot, init_BRI, relay_bri); break;
      case CardType::rovad: serve(slot, init_T1PRI, relay_rovad); break;
      case CardType::rovad2: serve(slot, init_T1PRI, relay_rovad2); break;
      default: break;
    }
  }
}

}  // namespace sp
