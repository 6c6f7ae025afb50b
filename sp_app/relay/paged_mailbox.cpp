#include "sp_app/relay/paged_mailbox.h"

#include "sp_app/core/delays.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/relay_queue.h"
#include "sp_app/relay/t1_commands.h"
#include "sp_app/relay/t1_events.h"

namespace sp {
namespace {

using namespace paged_mailbox;

constexpr uint8_t capacity = 31;
constexpr unsigned messages_per_page = 8;
constexpr uint8_t page_step = 0x20;

// Hands out the messages of a box in order, turning the pages.
class Walk {
 public:
  Walk(Slot slot, Page first) : slot_(slot), page_(first) { select(slot_, page_); }

  uint8_t done() const { return done_; }

  CardMessage message() const {
    return {slot_, static_cast<uint16_t>(done_ % messages_per_page * CardMessage::spacing)};
  }

  void advance() {
    if (++done_ % messages_per_page != 0) return;
    page_ = Page(os::raw(page_) + page_step);
    select(slot_, page_);
  }

 private:
  Slot slot_;
  Page page_;
  uint8_t done_ = 0;
};

void receive(Slot slot, void (*take)(const CardMessage&)) {
  if (!is_full(slot, receive_box)) return;
  if (const uint8_t waiting = receive_box.waiting(slot, capacity)) {
    for (Walk walk(slot, Page::first_receive); walk.done() < waiting; walk.advance()) take(walk.message());
  }
  empty_receive_box(slot);
}

enum class PortOrder { low_byte_first, high_byte_first };

void transmit(Slot slot, PortOrder order = PortOrder::low_byte_first) {
  if (is_full(slot, transmit_box)) return;
  RelayQueue& queue = BRI_TABLE[slot];
  Walk walk(slot, Page::first_transmit);
  for (; walk.done() < capacity && !queue.empty(); walk.advance()) {
    RelayRecord record = *queue.pop();
    if (order == PortOrder::high_byte_first) record.turn_port();
    record.turn_length();
    walk.message().write(record.bytes);
  }
  if (walk.done() == 0) return;
  select(slot, Page::control);
  card_write(slot, attention_register, CardMessage::size);
  transmit_box.mark_full(slot, walk.done());
}

void take_link_message(const CardMessage& message) {
  if (message.read(CardMessage::sub) == '9' && message.read(CardMessage::data) == 'U')
    ipc_db[message.slot] = true;
}

void take_message(const CardMessage& message) {
  message.read(CardMessage::id) == CardMessage::link_id ? take_link_message(message)
                                                        : board_ipctx_regist(message);
}

void take_gateway_message(const CardMessage& message) {
  message.write(CardMessage::line, os::low_nibble(message.read(CardMessage::line)));
  take_message(message);
}

void take_rovad2_message(const CardMessage& message) {
  constexpr uint8_t second_span = 1;
  const uint8_t id = message.read(CardMessage::id);
  if (id == CardMessage::link_id) return take_link_message(message);
  if (id == cas_message_id) return ROVAD2_T1E1_SRV(message);
  if (message.read(CardMessage::line) == second_span) message.write(CardMessage::line, channels_per_span);
  board_ipctx_regist(message);
}

void init_MGI(Slot slot) { open(slot); }

void init_QRX(Slot slot) {
  select(slot, Page::qrx_start);
  delay_msec(100);
  select(slot, Page::control);
  open(slot);
}

void MGI_RX_SRV(Slot slot) { receive(slot, take_gateway_message); }
void MGI_TX_SRV(Slot slot) { transmit(slot); }

// The media gateways and the QRX card differ only in how they start.
constexpr auto QRX_RX_SRV = MGI_RX_SRV;
constexpr auto QRX_TX_SRV = MGI_TX_SRV;

void relay_gateway(Slot slot, void (*from_card)(Slot), void (*to_card)(Slot)) {
  if (SCP_INIT_END[slot] != mailbox_open && !is_being_loaded(slot)) return;
  from_card(slot);
  to_card(slot);
  end_finished_load(slot);
}

}  // namespace

void paged_mailbox::open(Slot slot) {
  select(slot, Page::control);
  transmit_box.open(slot);
  receive_box.open(slot);
}

bool open_when_new(Slot slot, void (*open)(Slot)) {
  if (SCP_INIT_END[slot] != InitState::not_started) return false;
  open(slot);
  SCP_INIT_END[slot] = mailbox_open;
  return true;
}

void end_finished_load(Slot slot) {
  if (PGM_LOAD_STATE[slot].has(load_state::over)) PGM_LOAD_STATE[slot] = {};
}

void ROVAD_RX_SRV(Slot slot) { receive(slot, take_message); }
void ROVAD_TX_SRV(Slot slot) { transmit(slot); }
void ROVAD2_RX_SRV(Slot slot) { receive(slot, take_rovad2_message); }
void ROVAD2_PRI_TX_SRV(Slot slot) { transmit(slot, PortOrder::high_byte_first); }

void mgi_srv() {
  for (const Slot slot : card_slots) {
    if (!LP_CARD_STS[slot] || !is_one_of(cardtb[slot], CardType::mgi, CardType::mgi16)) continue;
    if (!open_when_new(slot, init_MGI)) relay_gateway(slot, MGI_RX_SRV, MGI_TX_SRV);
  }
}

void qrx_srv() {
  for (const Slot slot : card_slots) {
    if (!LP_CARD_STS[slot] || cardtb[slot] != CardType::qrx) continue;
    open_when_new(slot, init_QRX);
    relay_gateway(slot, QRX_RX_SRV, QRX_TX_SRV);
  }
}

}  // namespace sp
