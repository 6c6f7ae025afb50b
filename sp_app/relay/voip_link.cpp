#include "sp_app/relay/voip_link.h"

#include "os/tasks.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/relay/relay.h"

namespace sp {
namespace {

constexpr uint8_t no_link = 255;
constinit PerSlot<uint8_t> VOIPTB_ID = PerSlot<uint8_t>::filled(no_link);
constinit std::array<VoipLink, Slot::count - 1> links{};

// An unmapped card reads as one that has nothing to say and takes nothing.
class CardFifos {
 public:
  explicit CardFifos(Slot slot) : memory_(PHY2VA_ADDR(SLOT2ADDR[slot])) {}

  bool can_read() const { return memory_ && !(memory_[status] & receive_empty); }
  bool can_write() const { return memory_ && !(memory_[status] & transmit_full); }
  uint8_t read() const { return memory_ ? memory_[data] : 0; }
  void write(uint8_t byte) const { put(data, byte); }
  void show_error(bool on) const { put(error_led, on ? 0x80 : 0x7F); }

  void reset() const {
    put(status, 0xFF);
    put(status, 0x00);
  }

 private:
  enum Register { error_led = 0, data = 0x2010, status = 0x2012 };
  enum Status { receive_empty = 0x01, transmit_full = 0x02 };

  void put(Register offset, uint8_t value) const {
    if (memory_) memory_[offset] = value;
  }

  volatile uint8_t* memory_;
};

bool is_voip_card(CardType type) { return is_one_of(type, CardType::mgi_legacy, 31, '.', '8', '9'); }

void fifo_reset(Slot slot) {
  const CardFifos card(slot);
  card.reset();
  spin_steps(5000);
  for (unsigned poll = 0; poll < 512 && card.can_read(); ++poll) {
  }
}

void voip_fifo_test_msg(Slot slot) {
  constexpr uint8_t test_frame[] = {0x7E, 0x00, 0x03, 0xC1, 0x81};
  const CardFifos card(slot);
  for (const uint8_t byte : test_frame) {
    for (unsigned poll = 0; poll < 300 && !card.can_write(); ++poll) {
    }
    card.write(byte);
  }
}

void VCX3_RX_SRV(Slot slot, VoipParser& parser) {
  const CardFifos card(slot);
  for (unsigned taken = 0; taken < 300 && card.can_read(); ++taken) {
    const VoipParser::Result result = parser.take(card.read());
    if (result == VoipParser::Result::error) card.reset();
    if (result != VoipParser::Result::complete) continue;
    if (parser.frame().type() == VoipFrame::Type::card_reset) voip_fifo_test_msg(slot);
    sp_to_mp_voip_msg(slot, parser.frame());
  }
}

void VCX3_TX_SRV(Slot slot, VoipLink& link) {
  const CardFifos card(slot);
  for (unsigned sent = 0; sent < 3 && card.can_write() && !link.VOIP_TABLE.empty(); ++sent) {
    for (const uint8_t byte : link.VOIP_TABLE.peek().on_the_wire()) {
      if (card.can_write()) card.write(byte);
    }
    link.VOIP_TABLE.drop();
  }
}

void send_segment(Slot slot, uint16_t length, std::initializer_list<uint8_t> data) {
  mpsp_frame frame{};
  os::task_msg_hdr{.port = system_port(SLOT2SNO[slot]).value, .length = length, .id = 0x3B}.write(frame);
  os::put_bytes(frame, os::task_msg_hdr::size, {data.begin(), data.size()});
  mid_3B_subid_0(mid_msg_rec(frame));
}

}  // namespace

VoipLink* voip_link(Slot slot) { return VOIPTB_ID[slot] == no_link ? nullptr : &links[VOIPTB_ID[slot]]; }

void ini_VOIPTB() {
  using enum CardType;
  uint8_t next = 0;
  for (const Slot slot : card_slots) {
    VOIPTB_ID[slot] = is_one_of(cardtb[slot], mgi_legacy, mgi, mgi16, qrx, '8', '9') ? next++ : no_link;
  }
}

void mid_3B_subid_0(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port || !is_voip_card(cardtb[port->slot()])) return;
  VoipLink* link = voip_link(port->slot());
  if (!link) return;
  if (const auto frame = link->voip_tx_table.add(msg, !link->VOIP_TABLE.full()))
    link->VOIP_TABLE.push(*frame);
}

void voip_srv() {
  for (const Slot slot : card_slots) {
    VoipLink* link = voip_link(slot);
    if (!link || !LP_CARD_STS[slot] || !is_voip_card(cardtb[slot])) continue;
    VCX3_RX_SRV(slot, link->voip_buf);
    VCX3_TX_SRV(slot, *link);
  }
}

void init_voip(Slot slot) {
  if (VoipLink* link = voip_link(slot)) {
    link->voip_buf = {};
    link->voip_tx_table = {};
  }
  slot_reset_wa(slot, 100);
  fifo_reset(slot);
}

void sp_voip_cfg_msg(Slot slot) {
  send_segment(slot, 34, {'I', 0x00, 0x84, 0x07, 0x8A});
  send_segment(slot, 17, {'I', 0xFF, 0x00, 0x00, 0x00, 0x00, VoipFrame::closing});
}

void vcx2_err_led(Slot slot, bool on) { CardFifos(slot).show_error(on); }

}  // namespace sp
