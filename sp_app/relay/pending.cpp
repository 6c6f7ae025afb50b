#include "sp_app/relay/relay.h"

namespace sp {

void ini_VOIPTB() {}
void ini_card_ipc(Slot) {}
void init_BRI(Slot) {}
void init_T1PRI(Slot) {}
void init_KQXI16(uint8_t*, Slot) {}
void t1_srv() {}
void BRI_SRV() {}
void mgi_srv() {}
void qrx_srv() {}
void mid_23_subid_0(const mid_msg_rec&) {}
void mid_44_subid_0(const mid_msg_rec&) {}
void mid_49_subid_0(const mid_msg_rec&) {}
void mid_4A_subid_0(const mid_msg_rec&) {}
void mid_4B_subid_0(const mid_msg_rec&) {}
void mid_4C_subid_0(const mid_msg_rec&) {}
void mid_3B_subid_0(const mid_msg_rec&) {}
void mid_1D_subid_0(const mid_msg_rec&) {}
void mid_1D_subid_1(const mid_msg_rec&) {}
void mid_1D_subid_2(const mid_msg_rec&) {}
void mid_1D_subid_3(const mid_msg_rec&) {}
void mid_20_subid_1(const mid_msg_rec&) {}
void mid_20_subid_2(const mid_msg_rec&) {}
void mid_20_subid_4(const mid_msg_rec&) {}
void mid_26_subid_0(const mid_msg_rec&) {}
void mid_2B_subid_0(const mid_msg_rec&) {}
void mid_2D_subid_0(const mid_msg_rec&) {}

}  // namespace sp
