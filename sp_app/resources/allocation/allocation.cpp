#include "sp_app/resources/allocation/allocation.h"

#include "platform/rtos.h"
#include "sp_app/core/card_types.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/caller_id/reception.h"
#include "sp_app/resources/caller_id/sending.h"
#include "sp_app/resources/dsp/caller_id_signal.h"
#include "sp_app/resources/switching/receiver_processor.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp {
namespace {

enum class Resource : uint8_t { digit_receiver, tone_detector, cid_receiver, cid_transmitter };

struct Request {
  SystemPort port;
  Resource kind;
  uint8_t number;

  explicit Request(const mid_msg_rec& msg)
      : port(msg.port()), kind{msg.data(2)}, number(msg.data(0) & 0x7F) {}

  bool for_receiver() const { return is_one_of(kind, Resource::digit_receiver, Resource::tone_detector); }
  bool for_caller_id() const {
    return is_one_of(kind, Resource::cid_receiver, Resource::cid_transmitter) && number < CidChannel::count;
  }
};

void trace_request(const char* action, const Request& request) {
  constexpr uint16_t every_port = 0xFFFF;
  const uint16_t port = request.port.value - FIRST_PORT;
  if (!is_one_of(TRACE_LCS_MP, 1, 3)) return;
  if (!is_one_of(TRACE_LCS_PORT, port, every_port) && TRACE_LCS_PORT1 != port) return;
  rtl_printf("%s%04x mfr: %02x", action, port, request.number);
  put_cur_time(TimeStamp::spelled_out);
}

// The MP counts the wanted tones from 1.
uint8_t wanted_tone_of(const mid_msg_rec& msg) {
  const uint8_t tone = msg.data(3);
  return tone >= 1 && tone <= 4 ? tone - 1 : 0;
}

void lend_receiver(const Request& request, Channel line, uint8_t wanted_tone) {
  const Receiver n(request.number);
  const auto mode = request.kind == Resource::tone_detector ? ReceiverMode::tones : ReceiverMode::digits;
  reset_receiver(n, mode, request.port);
  if (n.is_hardware()) set_hardware_mode(n, mode);

  tone_rx_rec& receiver = tonetb[n];
  receiver.half = 0;
  receiver.cadence = {};
  receiver.wanted_tone = wanted_tone;
  receiver.in_use = true;
  connect_resource(MFR_PNO2CH[n], line);
  start_digit_trace(n);
}

void take_back_receiver(Receiver n) {
  release_receiver(n);
  if (n.is_hardware()) discard_result(n);
  print_digit_trace(n);
}

void lend_caller_id(const Request& request, Channel line) {
  const CidChannel n(request.number);
  if (request.kind == Resource::cid_receiver) {
    msp_CID_DETECTION(CMSNO2TS(n), true);
    get_cidRxBuf(request.port, n);
    RX_ALLOCATE_CID2(request.port, n);
    connect_resource(CID_PNO2CH(n), line);
  } else {
    TX_ALLOCATE_CID2(request.port, n);
    connect_resource(line, CID_PNO2CH(n));
  }
}

// A station goes on hearing its transmitter until the MP connects it elsewhere.
void take_back_caller_id(const Request& request) {
  const CidChannel n(request.number);
  if (request.kind == Resource::cid_receiver) {
    RX_DEALLOCATE_CID2(n);
    msp_CID_DETECTION(CMSNO2TS(n), false);
  } else {
    TX_DEALLOCATE_CID2(n);
  }
  disconnect_resource(CID_PNO2CH(n));
}

}  // namespace

// 01/0: lends a resource to the port, without an answer. A receiver that is in use is taken over.
void mid_1_subid_0(const mid_msg_rec& msg) {
  const Request request(msg);
  const auto line = channel_of(request.port);
  if (!line || (request.for_receiver() && request.number >= Receiver::count)) return;
  if (request.for_receiver()) lend_receiver(request, *line, wanted_tone_of(msg));
  if (request.for_caller_id()) lend_caller_id(request, *line);
  trace_request("\nMfr alloc(mp):", request);
}

// 01/1: takes it back, whichever port has it.
void mid_1_subid_1(const mid_msg_rec& msg) {
  const Request request(msg);
  if (request.for_receiver() && request.number >= Receiver::count) return;
  if (request.for_receiver()) take_back_receiver(Receiver(request.number));
  if (request.for_caller_id()) take_back_caller_id(request);
  trace_request("\r\nMfr de-alloc(mp)::", request);
}

void mid_1_subid_2(const mid_msg_rec& /*msg*/) {}

// 09/4: the station supervision passes the type on to the chips.
void mid_9_subid_4(const mid_msg_rec& msg) {
  if (msg.data(0) <= 1) vxt_cidtx_type = msg.data(0);
}

}  // namespace sp
