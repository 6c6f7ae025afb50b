#include "sp_app/relay/mailbox.h"

#include <algorithm>

#include "sp_app/core/report.h"

namespace sp {
namespace {

constexpr uint8_t full = 0x00;
constexpr uint8_t empty = 0xFF;
constexpr uint8_t erased = 0xFF;
constexpr unsigned flag_attempts = 6;

}  // namespace

void CardMessage::write(os::ConstBytes bytes) const {
  for (size_t i = 0; i < bytes.size(); ++i) write(i, bytes[i]);
}

void board_ipctx_regist(const CardMessage& message) {
  using Header = os::task_msg_hdr;
  constexpr size_t gateway_word_at = 16;

  spmp_msg report;
  const os::Bytes bytes = report.bytes();
  const size_t length = std::min<size_t>(message.read(CardMessage::length), bytes.size());
  for (size_t i = 0; i < length; ++i) {
    bytes[i] = message.read(i);
    message.write(i, erased);
  }

  const SystemPort port = system_port(SLOT2SNO[message.slot]) + os::get_be16(bytes, Header::port_at);
  os::put_le16(bytes, Header::port_at, port.value);
  os::put_le16(bytes, Header::length_at, length);
  const Task destination = Header::read(bytes).destination;
  if (destination == Task::h323 || destination == Task::sip) {
    os::put_le16(bytes, gateway_word_at, os::get_be16(bytes, gateway_word_at));
  }
  ipctx_regist(report);
}

bool Box::is_full(Slot slot) const { return card_read(slot, flag) == full; }

uint8_t Box::waiting(Slot slot, uint8_t count_mask) const {
  const uint8_t value = card_read(slot, count);
  return value == erased ? 0 : value & count_mask;
}

void Box::open(Slot slot) const {
  card_write(slot, flag, empty);
  card_write(slot, count, 0);
}

void Box::mark_full(Slot slot, uint8_t messages) const {
  card_write(slot, count, messages);
  card_write(slot, flag, full);
}

// The flag is read back: while it stays full the card sends nothing more.
void Box::mark_empty(Slot slot) const {
  card_write(slot, count, 0);
  card_write(slot, flag, empty);
  for (unsigned attempt = 0; attempt < flag_attempts && card_read(slot, flag) != empty; ++attempt) {
    card_write(slot, flag, empty);
  }
}

}  // namespace sp
