// The mailbox of the BRI card: a box of 15 messages in each direction, each on a page of its own.
#pragma once

#include "sp_app/relay/mailbox.h"

namespace sp::bri_mailbox {

enum class Page : uint8_t {
  reset = 0x00,
  transmit = 0x02,
  receive = 0x42,
  attention = 0x82,
  channels = 0xC2
};

constexpr Box box{.flag = 0, .count = 2};
constexpr uint8_t capacity = 15;

constexpr CardMessage message(Slot slot, unsigned index) {
  return {slot, static_cast<uint16_t>(4 + CardMessage::spacing * index)};
}

inline void select(Slot slot, Page page) { card_write(slot, 0x2000, os::raw(page)); }

void receive(Slot slot, void (*take)(const CardMessage&));

// Sends what waits in the queue, when the card has emptied the box.
template <class Queue, class Put>
void transmit(Slot slot, Queue& queue, Put put) {
  select(slot, Page::transmit);
  if (box.is_full(slot) || queue.empty()) return;
  uint8_t sent = 0;
  while (sent < capacity && !queue.empty()) put(message(slot, sent++), *queue.pop());
  box.mark_full(slot, sent);
  select(slot, Page::attention);
  card_write(slot, 0, CardMessage::size);
}

}  // namespace sp::bri_mailbox
