// What the mailboxes of all cards with a processor have in common. Such a card shows one byte at every
// even offset of its own address space; all offsets here are the card's.
#pragma once

#include "os/bytes.h"
#include "sp_app/core/bus.h"

namespace sp {

constexpr PhysicalAddress CARD_ADDR(Slot slot, uint16_t offset) {
  const PhysicalAddress doubled = SLOT2ADDR[slot] + offset;
  return (doubled & 0xFFFF0000) | (doubled >> 1 & 0xFFFF);
}

inline uint8_t card_read(Slot slot, uint16_t offset) { return SLOT_READ(CARD_ADDR(slot, offset)); }
inline void card_write(Slot slot, uint16_t offset, uint8_t value) {
  SLOT_WRITE(CARD_ADDR(slot, offset), value);
}

// A message or line event that lies in the page now selected.
struct CardMessage {
  static constexpr size_t size = 32;
  static constexpr uint16_t spacing = 2 * size;

  // A task message whose 16-bit fields have their high byte first.
  enum Byte { line = 3, length = 5, id = 8, sub = 9, data = 10 };
  static constexpr uint8_t link_id = 0xF0;  // belongs to the card link, and never reaches the MP

  Slot slot;
  uint16_t offset;

  uint8_t read(size_t byte) const { return card_read(slot, offset + 2 * byte); }
  void write(size_t byte, uint8_t value) const { card_write(slot, offset + 2 * byte, value); }
  void write(os::ConstBytes bytes) const;
};

// Passes the message on to the task that it names, with its port counted from the slot's first, and erases
// it.
void board_ipctx_regist(const CardMessage& message);

// One direction of a mailbox. Its writer fills it and marks it full; its reader marks it empty again.
struct Box {
  uint16_t flag;
  uint16_t count;

  bool is_full(Slot slot) const;
  uint8_t waiting(Slot slot, uint8_t count_mask) const;

  void open(Slot slot) const;
  void mark_full(Slot slot, uint8_t messages) const;
  void mark_empty(Slot slot) const;
};

}  // namespace sp
