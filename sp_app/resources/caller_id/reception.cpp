#include "sp_app/resources/caller_id/reception.h"

#include <atomic>

#include "platform/rtos.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/caller_id/reports.h"
#include "sp_app/resources/switching/option_board.h"

namespace sp {
namespace {

constexpr uint8_t spoiled_type = 0xFF;
constexpr SystemPort released_port{0xFFFF};

// The flags are bytes of their own, because the channel's thread sets data_arrived.
struct cid_rx_chan_rec {
  bool allocated = false;
  bool data_arrived = false;
  SystemPort port;
  uint8_t timer = 0;  // 100 ms ticks since the allocation
};

struct cid_rx_buf_rec {
  bool waiting = false;
  SystemPort port;  // for the traces
};

constinit PerCidChannel<cid_rx_chan_rec> CIDTB;
constinit PerCidChannel<cid_rx_buf_rec> cidRxData;
constinit PerCidChannel<cid_rx_msg_rec> CIDCB;

bool has_message(CidChannel channel) {
  return cidRxData[channel].waiting && CIDTB[channel].allocated && CIDTB[channel].data_arrived &&
         CIDCB[channel].type() != spoiled_type;
}

void print_message(CidChannel channel) {
  cid_rx_msg_rec& message = CIDCB[channel];
  rtl_printf("\n[SP_CID_RX] 6. DSP DATA READ FLAG SET(lpmPort: 0x%04x, bufNo: %02x)",
             cidRxData[channel].port.value, channel.value);
  rtl_printf("\n[SP_CID_RX] 7. DSP CH: 0x%02x, Rx Msg:", channel.value);
  for (const uint8_t byte :
       os::slice(os::Bytes(message.bytes), 0, cid_rx_msg_rec::header_size + message.length())) {
    rtl_printf(" %02x", byte);
  }
  rtl_printf("\n");
}

void CID_DATA_PROC(CidChannel channel, SystemPort port) {
  if (SCP_TRACE == 1) rtl_printf("\nCID DATA PROC::  CID_CH: %02x", channel.value);
  const cid_parse_rec CIDMSGTB = parse_caller_id(CIDCB[channel]);
  if (CIDMSGTB.status == cid_parse_rec::Status::nothing_to_report) return;
  CID_number_msg(port, CIDMSGTB);
  CID_name_msg(port, CIDMSGTB);
  CID_date_time_msg(port, CIDMSGTB);
  CIDCB[channel] = {};
}

}  // namespace

void free_receive_channels() {
  CIDTB = {};
  cidRxData = {};
  CIDCB = {};
}

void get_cidRxBuf(SystemPort port, CidChannel channel) {
  cidRxData[channel] = {.waiting = true, .port = port};
  if (CID_PRINT_FLAG) rtl_printf("\n[SP_CID_RX] 3. CID RX BUFFER(%02x) ALLOCATED", channel.value);
}

// What arrived while the channel was free is another trunk's, and must not be reported for this one.
void RX_ALLOCATE_CID2(SystemPort port, CidChannel channel) {
  if (CIDTB[channel].allocated) return;
  if (CID_PRINT_FLAG) {
    rtl_printf("\n[SP_CID_RX] 4. CID RX CHANNEL ALLOCATED & CHECK PASSED(lpmPort: 0x%04x, CHANNEL: 0x%02x)",
               port.value, channel.value);
  }
  CIDTB[channel] = {.allocated = true, .data_arrived = false, .port = port};
}

void RX_DEALLOCATE_CID2(CidChannel channel) {
  if (!CIDTB[channel].allocated && CIDTB[channel].data_arrived) return;
  if (CID_PRINT_FLAG) {
    rtl_printf("\n[SP_CID_RX] 8. CID RX CHANNEL(%02x) DEALLOCATED -- lpmPort 0x%04x", channel.value,
               cidRxData[channel].port.value);
  }
  CIDTB[channel] = {.port = released_port};
  cidRxData[channel] = {};
}

void store_received_message(CidChannel channel, const cid_rx_msg_rec& message) {
  CIDCB[channel] = message;
  std::atomic_signal_fence(std::memory_order_release);
  CIDTB[channel].data_arrived = true;
}

void spoil_received_message(CidChannel channel) { CIDCB[channel].type() = spoiled_type; }

void CID2_SRV() {
  for (const CidChannel channel : all_cid_channels) {
    if (!has_message(channel)) continue;
    if (CID_PRINT_FLAG) print_message(channel);
    CID_DATA_PROC(channel, CIDTB[channel].port);
    CIDTB[channel].allocated = false;
    CIDTB[channel].data_arrived = false;
    cidRxData[channel].waiting = false;
  }
}

void CID_100MSEC() {
  for (const CidChannel channel : all_cid_channels) {
    if (USE_CID_CH[channel.value] && CIDTB[channel].allocated) ++CIDTB[channel].timer;
  }
}

}  // namespace sp
