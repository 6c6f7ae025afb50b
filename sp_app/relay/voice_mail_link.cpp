#include "sp_app/relay/voice_mail_link.h"

#include "os/tasks.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/port_record.h"
#include "sp_app/relay/bri_mailbox.h"
#include "sp_app/relay/relay.h"

namespace sp {

constinit os::Ring<RelayRecord, 64> VMC_TABLE;

namespace {

using bri_mailbox::Page;

constexpr unsigned lines = 16;
constexpr uint8_t boot_seconds = 7;

// The card wants its line and that line's time-switch channel in place of the port.
void put_record(const CardMessage& message, RelayRecord record) {
  constexpr size_t port_at = os::task_msg_hdr::port_at;
  const LocalPort port = mapped_port(SystemPort(os::get_le16(record.bytes, port_at))).value_or(LocalPort{0});
  record.bytes[port_at] = port.value % lines;
  record.bytes[port_at + 1] = os::low_byte(SNO2CH[port].value);
  record.turn_length();
  message.write(record.bytes);
}

void VMC_RX_SRV(Slot slot) { bri_mailbox::receive(slot, board_ipctx_regist); }
void VMC_TX_SRV(Slot slot) { bri_mailbox::transmit(slot, VMC_TABLE, put_record); }

void assign_channels(Slot slot) {
  constexpr uint8_t enabled = 0x80;
  bri_mailbox::select(slot, Page::channels);
  for (const HwPort port : ports_of(slot, lines)) {
    card_write(slot, port.position() / 8 * 512 + port.position() % 8 * 16, HNO2CH[port] | enabled);
  }
}

void serve(Slot slot, uint8_t* memory) {
  port_rec& first_port = porttb[SLOT2HNO[slot]];
  InitState& state = SCP_INIT_END[slot];
  if (state == InitState::not_started) {
    timer_1s.start(first_port);
    state = InitState::under_way;
  } else if (state == InitState::under_way && first_port.tmr_1s >= boot_seconds) {
    init_KQXI16(memory, slot);
    timer_1s.stop(first_port);
    first_port.tmr_1s = 0;
    state = InitState::running;
  } else if (state == InitState::running && memory) {
    VMC_RX_SRV(slot);
    VMC_TX_SRV(slot);
  }
}

}  // namespace

void init_KQXI16(const uint8_t* memory, Slot slot) {
  if (!memory) return;
  bri_mailbox::select(slot, Page::reset);
  delay_msec(200);
  bri_mailbox::select(slot, Page::transmit);
  if (SCP_INIT_END[slot] != InitState::under_way) return;
  assign_channels(slot);
  init_BRI(slot);
}

void VMC_SRV() {
  for (const Slot slot : all_slots) {
    if (LP_CARD_STS[slot] && is_voice_mail(CARDID[slot])) serve(slot, PHY2VA_ADDR(SLOT2ADDR[slot]));
  }
}

}  // namespace sp
