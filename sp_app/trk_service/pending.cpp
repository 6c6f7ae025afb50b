/*
 * Gives the trunk service's entry points empty bodies, so that their callers link and run while
 * the trunks do nothing. A program can hold one definition of each, so this cannot be linked
 * together with the files that define port_srv, trunk_default or the 08/8 and 08/9 handlers in
 * full.
 */
#include "sp_app/trk_service/trunks.h"

namespace sp {

void trunk_default(Slot) {}
void select_trunk_tables(const CountryProfile&) {}
void init_trk_8(Slot) {}
void port_srv() {}
void pulse_recover() {}
void trk_ring_state_read() {}
void CHECK_MPD_PLS() {}
void CHECK_DIAL_TRK() {}
void CHECK_DID_HOF() {}
void Dial_Pulse() {}
void wink_txrx() {}
void pulse_send() {}
void CHECK_PRS_SIGNAL() {}
void TRK_1000MS_TIMER() {}
// The message handlers drop what they get: nothing is stored or answered.
void mid_3_subid_1(const mid_msg_rec&) {}
void mid_5_subid_2(const mid_msg_rec&) {}
void mid_E_subid_0(const mid_msg_rec&) {}
void mid_E_subid_1(const mid_msg_rec&) {}
void mid_E_subid_2(const mid_msg_rec&) {}
void mid_E_subid_3(const mid_msg_rec&) {}
void mid_E_subid_4(const mid_msg_rec&) {}
void mid_E_subid_5(const mid_msg_rec&) {}
void mid_E_subid_8(const mid_msg_rec&) {}
void mid_8_subid_0(const mid_msg_rec&) {}
void mid_8_subid_8(const mid_msg_rec&) {}
void mid_8_subid_9(const mid_msg_rec&) {}
void mid_9_subid_0(const mid_msg_rec&) {}
void mid_9_subid_2(const mid_msg_rec&) {}
void mid_9_subid_3(const mid_msg_rec&) {}
void mid_2A_subid_2(const mid_msg_rec&) {}
void mid_2A_subid_3(const mid_msg_rec&) {}

}  // namespace sp
