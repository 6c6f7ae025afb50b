#include "sp_app/resources/caller_id/caller_id.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/resources/caller_id/reception.h"
#include "sp_app/resources/caller_id/self_test.h"
#include "sp_app/resources/caller_id/sending.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

// A message with a wrong checksum is still worth parsing; one with a higher status is not.
constexpr uint16_t checksum_error = 1;
constexpr size_t message_at = 2;

struct CallerIdCard {
  uint8_t RCM_MODE;
  std::array<uint16_t, 2> dspstatus;
  std::array<uint16_t, 2> DspDead;
};
PerSlot<CallerIdCard> caller_id_cards;
uint8_t cidChannelCnt = 0;

// Built afresh, so that nothing of an earlier caller lies behind a short message.
cid_rx_msg_rec message_in(const dsp_msg& indication) {
  constexpr size_t checksum_size = 1;
  const os::ConstBytes received = indication.parameters().subspan(message_at);
  const size_t length = std::min<size_t>(received[1], cid_rx_msg_rec::longest_data);

  cid_rx_msg_rec message;
  os::put_bytes(message.bytes, 0, received.first(cid_rx_msg_rec::header_size + length + checksum_size));
  message.length() = length;
  return message;
}

// The DSP counts the zero that fills its last word.
cid_rx_msg_rec without_padding(cid_rx_msg_rec message) {
  const size_t last = cid_rx_msg_rec::header_size + message.length() - 1;
  if (message.length() > 0 && message.bytes[last] == 0) --message.length();
  return message;
}

void take_failure(CidChannel channel, uint16_t status) {
  if (selfCIDTestStart) return rtl_printf("\n[SELF_CID_TEST] CID CH #%d RECV FAIL #####", channel.value);
  spoil_received_message(channel);
  trace_dsp(
      " [API_LIB](%02d) CndRxMsgProc(): CNDRXMSG Msg Status Error %d [Checksum(1), CRC(2), Truncation(3)]\n",
      CMSNO2TS(channel).value, status);
}

}  // namespace

void cidBufInit() {
  free_receive_channels();
  free_transmit_slots();
}

void ini_newCid() {
  if (CID2_CARD_EXIST) cidBufInit();
}

void setDspToCID(Slot slot) {
  constexpr uint8_t caller_id_mode = 0xAA;
  rtl_printf("\n[SP_CID] Dsp Initital Command Write Success & Set to CID Mode");
  cidChannelCnt = 0;
  caller_id_cards[slot] = {.RCM_MODE = caller_id_mode};
}

void mDSP_CndRxMsgProc(DspChannel channel, const dsp_msg& indication) {
  if (!caller_id_dsp_channels.contains(channel)) {
    return rtl_printf(" [API_LIB](%02d) CndRxMsgProc(): channel  error!(12~17)\n", channel.value);
  }
  const CidChannel receiver(channel.value - first_caller_id_channel.value);
  if (indication.status() > checksum_error) return take_failure(receiver, indication.status());

  cid_rx_msg_rec message = message_in(indication);
  trace_dsp(" [API_LIB](%02d) CndRxMsgProc(): CNDRXMSG OK!(len=%d, id=%d)\n", channel.value, message.length(),
            message.type());
  if (selfCIDTestStart) {
    cmbuf[receiver] = message;
  } else {
    store_received_message(receiver, without_padding(message));
  }
}

}  // namespace sp
