#include "sp_app/relay/relay_queue.h"

#include "os/tasks.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/t1_commands.h"

namespace sp {

constinit PerSlot<RelayQueue> BRI_TABLE{};

namespace {

using Header = os::task_msg_hdr;

void turn(os::Bytes bytes, size_t at) { os::put_be16(bytes, at, os::get_le16(bytes, at)); }

bool takes_isdn_records(Slot slot) {
  return CARDID[slot] == CardClass::bri || has_rovad2_span(slot, Signalling::pri) ||
         (CARDID[slot] == CardClass::rovad && first_span(slot) == Signalling::pri) || is_being_loaded(slot);
}

// The BRI line or the span.
uint16_t isdn_port(Slot slot, SystemPort port) {
  const unsigned offset = (port.value - FIRST_PORT) % LocalPort::per_slot;
  switch (CARDID[slot]) {
    case CardClass::bri: return offset % 16 / 2;
    case CardClass::rovad: return 0;
    case CardClass::rovad2: return CUR_LPNO == 0 && offset >= channels_per_span;
    default: return port.value;
  }
}

void relay_to_type(const mid_msg_rec& msg, char type) {
  const auto port = active_port(msg);
  if (port && is_one_of(cardtb[port->slot()], type)) BRI_TABLE[port->slot()].push(RelayRecord::of(msg, 0));
}

}  // namespace

RelayRecord RelayRecord::of(const mid_msg_rec& msg, uint16_t port) {
  RelayRecord record;
  os::put_bytes(record.bytes, 0, msg.bytes());
  os::put_le16(record.bytes, Header::port_at, port);
  return record;
}

RelayRecord RelayRecord::of(uint16_t port, uint16_t length, uint8_t id, uint8_t sub, os::ConstBytes data) {
  RelayRecord record{{Header::start_mark, Header::second_mark, 0, 0, 0, 0, id, sub}};
  os::put_le16(record.bytes, Header::port_at, port);
  os::put_le16(record.bytes, Header::length_at, length);
  os::put_bytes(record.bytes, mid_msg_rec::header_size, data);
  return record;
}

void RelayRecord::turn_port() { turn(bytes, Header::port_at); }
void RelayRecord::turn_length() { turn(bytes, Header::length_at); }

void mid_23_subid_0(const mid_msg_rec& msg) {
  const auto port = active_port(msg);
  if (!port || !takes_isdn_records(port->slot())) return;
  BRI_TABLE[port->slot()].push(RelayRecord::of(msg, isdn_port(port->slot(), msg.port())));
}

void mid_44_subid_0(const mid_msg_rec& msg) {
  using enum CardClass;
  const auto port = active_port(msg);
  if (!port) return;
  const Slot slot = port->slot();
  if (is_one_of(CARDID[slot], mgi_legacy, mgi, mgi16, qrx) || is_being_loaded(slot)) {
    BRI_TABLE[slot].push(RelayRecord::of(msg, 0));
  }
}

void mid_4C_subid_0(const mid_msg_rec& msg) { mid_44_subid_0(msg); }

// For cards that this board does not identify.
void mid_49_subid_0(const mid_msg_rec& msg) { relay_to_type(msg, 'O'); }
void mid_4A_subid_0(const mid_msg_rec& msg) { relay_to_type(msg, 'P'); }
void mid_4B_subid_0(const mid_msg_rec& msg) { relay_to_type(msg, 'Q'); }

void t1pri_down_start(Slot slot) {
  constexpr uint8_t program_and_step[] = {3, 2, 0};
  BRI_TABLE[slot].push(RelayRecord::of(0, 12, 0x36, 3, program_and_step));
}

}  // namespace sp
