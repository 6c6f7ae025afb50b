/*
 * Answers the MP's commands that bring this line processor into service, with LP_UP_STATE and
 * CUR_LPNO as the shared state. The usual path goes from the status question, which sets answered,
 * to the begin command, which sets in_service; a status request that names CUR_LPNO also ends in
 * in_service. A new number has the ports numbered again and raises DB_INIT.
 */
#include "sp_app/cards/handshake.h"

#include "platform/rtos.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/system_reports.h"

namespace sp {
namespace {

bool is_link_message(const mid_msg_rec& msg) { return msg.data_length() >= 2 && Port2LP(msg.port()); }

// The answered state still counts as waiting, so a repeated question is answered again until
// service begins.
bool awaits_service() { return HDLC_LINK_STATE && LP_UP_STATE != UpState::in_service; }

}  // namespace

void mid_3C_subid_0(const mid_msg_rec& msg) {
  if (!is_link_message(msg) || !awaits_service()) return;
  if (POWER_ON && CUR_LPNO == 0) init_spmsg(CUR_LPNO);
  LPUP_msg(CUR_LPNO, StatusPart::cards);
  LPUP_msg(CUR_LPNO, StatusPart::gateways);
  LP_UP_STATE = UpState::answered;
}

void mid_3C_subid_1(const mid_msg_rec& msg) {
  if (!is_link_message(msg) || !awaits_service()) return;
  LP_UP_STATE = UpState::in_service;
  rtl_printf("\n\n[SYS] QM60 ready to service");
}

void mid_3C_subid_2(const mid_msg_rec& msg) {
  if (is_link_message(msg)) LP_HD_alive_msg(CUR_LPNO);
}

void mid_3C_subid_3(const mid_msg_rec& msg) {
  const uint8_t number = msg.data(0);
  if (number == CUR_LPNO || number >= line_processor_count) return;
  CUR_LPNO = number;
  rtl_printf("\n[ERR]ILLEGAL LP_NO RECEIVED CHANGE LP_NO TO %d", number);
  portno_gen();
  DB_INIT = true;
}

void mid_6_subid_0(const mid_msg_rec& msg) {
  if (msg.data_length() < 1 || msg.data(0) != CUR_LPNO) return;
  LPL3_STS[CUR_LPNO] = Layer3State::acknowledged;
  LPsts_msg(CUR_LPNO, StatusPart::cards);
  LPsts_msg(CUR_LPNO, StatusPart::gateways);
  LP_UP_STATE = UpState::in_service;
  rtl_printf("\n[SYS] SEND SP(%d) Status ack message !", CUR_LPNO);
}

}  // namespace sp
