// The mailbox of the T1/E1, media-gateway and QRX cards: 31 messages in each direction, eight to a page.
#pragma once

#include "sp_app/core/card_tables.h"
#include "sp_app/relay/mailbox.h"

namespace sp {

namespace paged_mailbox {

// The control page also shows the last messages of the receive box.
enum class Page : uint8_t { first_transmit = 0x1F, first_receive = 0x9F, qrx_start = 0xEF, control = 0xFF };

// On the control page
constexpr Box transmit_box{.flag = 0x1F0, .count = 0x1F2};
constexpr Box receive_box{.flag = 0x1F4, .count = 0x1F6};
constexpr uint16_t mode_register = 0x1FA;
constexpr uint16_t interrupt_clear_register = 0x1FC;
constexpr uint16_t attention_register = 0x1FE;

inline void select(Slot slot, Page page) { card_write(slot, 0x200, os::raw(page)); }

inline bool is_full(Slot slot, const Box& box) {
  select(slot, Page::control);
  return box.is_full(slot);
}

inline void empty_receive_box(Slot slot) {
  select(slot, Page::control);
  receive_box.mark_empty(slot);
}

void open(Slot slot);

}  // namespace paged_mailbox

// A relayed card goes no further than this in SCP_INIT_END.
constexpr InitState mailbox_open = InitState::under_way;

// Opens the mailbox of a card that is new or restarted, and tells whether it did.
bool open_when_new(Slot slot, void (*open)(Slot));

void end_finished_load(Slot slot);

void ROVAD_RX_SRV(Slot slot);
void ROVAD_TX_SRV(Slot slot);
void ROVAD2_RX_SRV(Slot slot);
void ROVAD2_PRI_TX_SRV(Slot slot);

}  // namespace sp
