#include "sp_app/resources/caller_id/sending.h"

#include "sp_app/core/delays.h"
#include "sp_app/core/report.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/dsp/caller_id_signal.h"
#include "sp_app/resources/switching/option_board.h"
#include "sp_app/sli_service/caller_id.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp {
namespace {

// Counted from the moment when a slot is both allocated and filled.
constexpr uint8_t start_tick = 8;
constexpr uint8_t end_tick = 26;

PerCidChannel<uint8_t> cidStateFlag;

cid_tx_slot_rec& slot_of(CidChannel channel) { return cidTxData[channel.value]; }

// What the traces show for a slot without a station.
unsigned station_number(const cid_tx_slot_rec& slot) {
  return slot.station.value_or(SystemPort{0x4E41}).value;
}

// The message without its length and checksum, which the DSP adds.
class SendBuffer {
 public:
  explicit SendBuffer(const CallerData& caller) {
    add(caller.date_time);
    add(caller.number);
    const size_t name_length_at = size_ + 1;
    add(caller.name);

    // With its lead-in an odd message fills whole words, so the DSP is sent no padding to put on the line.
    if (size_ % 2 == 0) {
      ++bytes_[name_length_at];
      bytes_[size_++] = ' ';
    }
  }

  os::ConstBytes bytes() const { return std::span(bytes_).first(size_); }

 private:
  static constexpr size_t longest = 1 + 3 * (2 + CidParameter::longest);

  void add(const CidParameter& parameter) {
    bytes_[size_++] = os::raw(parameter.type);
    bytes_[size_++] = parameter.text().size();
    size_ += os::put_bytes(bytes_, size_, parameter.text());
  }

  std::array<uint8_t, longest> bytes_{mdmf_message_type};
  size_t size_ = 1;
};

void cidSendStart(CidChannel channel) {
  const SendBuffer cidSendData(slot_of(channel).caller);
  if (CID_PRINT_FLAG) rtl_printf("\n[SP_CID] 6. CID DATA SEND");
  msp_CID_SEND(CMSNO2TS(channel), cidSendData.bytes());
}

void free_slot(CidChannel channel) {
  cidStateFlag[channel] = 0;
  slot_of(channel) = {};
}

// The DSP has finished by itself, so it is sent no stop.
void cidSendEnd(CidChannel channel) {
  const std::optional<SystemPort> station = slot_of(channel).station;
  if (const auto port = station ? mapped_port(*station) : std::nullopt) {
    cid_CALL_msg(SNO2HNO[*port], ReportId::caller_id_send, 0);
  }
  free_slot(channel);
  if (CID_PRINT_FLAG) rtl_printf("\n[SP_CID] 7. CID DATA SEND FINISHED");
}

void pump_slot(CidChannel channel) {
  const cid_tx_slot_rec& slot = slot_of(channel);
  uint8_t& tick = cidStateFlag[channel];
  tick = slot.allocated && slot.complete ? tick + 1 : 0;
  if (tick == start_tick) cidSendStart(channel);
  if (tick == end_tick) cidSendEnd(channel);
}

bool slots_are_on_caller_id_board() {
  constexpr unsigned board = 0;
  return is_one_of(OPT_BD_ID[board], OptionBoard::caller_id2, OptionBoard::crm) &&
         is_one_of(FUNC_ID[board], BoardFunction::caller_id, BoardFunction::caller_id2);
}

}  // namespace

void free_transmit_slots() {
  for (const CidChannel channel : all_cid_channels) free_slot(channel);
}

void TX_ALLOCATE_CID2(SystemPort port, CidChannel channel) {
  constexpr uint16_t settling_usec = 100;
  cid_tx_slot_rec& slot = slot_of(channel);
  if (CID_PRINT_FLAG) {
    rtl_printf("\n[SP_CID_TX] 5. TX_ALLOCATE_CID2 (cid_no 0x%02x, lpmPort 0x%04x)", channel.value,
               port.value);
    if (slot.station || slot.allocated) {
      rtl_printf("\n[SP_CID_TX] 7. CID PORT ALLOC FAIL(#%d) ALREADY ALLOCATED BY -- lpmPort 0x%04x",
                 channel.value, station_number(slot));
    }
  }
  slot.station = port;
  slot.allocated = true;
  delay_usec(settling_usec);
  if (CID_PRINT_FLAG) {
    rtl_printf("\n[SP_CID_TX] 8. CID TX CHANNEL(#%d) ALLOCATED -- LPMPORT 0x%04x", channel.value,
               station_number(slot));
  }
}

void TX_DEALLOCATE_CID2(CidChannel channel) {
  if (!slots_are_on_caller_id_board()) return;
  slot_of(channel).allocated = false;
  slot_of(channel).station.reset();
}

void cidSendSrv() {
  for (const CidChannel channel : all_cid_channels) pump_slot(channel);
  if (duslic_cid_pump()) vinetic_cid_pump();
}

void cidSendStop(CidChannel channel) {
  free_slot(channel);
  if (CID_PRINT_FLAG) rtl_printf("\n[SP_CID_TX] 7. CID DATA SEND STOPPED");
  msp_CID_STOP(CMSNO2TS(channel));
}

}  // namespace sp
