#include "sp_app/resources/switching/switching.h"

namespace sp {

void ini_tswmap() {}
void ini_cnftb() {}
void ini_mfstb() {}
void ini_tonetb() {}
void ini_TONEQ() {}
void ini_mfrtb() {}
void ini_register() {}
void ini_tsw0() {}
void ini_cnf0() {}
void ini_mfs0() {}
void ini_mfr0() {}
void ini_option_board() {}
void configure_receivers(const CountryProfile&) {}
void smfrtb_gen() {}
void mfstb_gen() {}
void tonetb_gen() {}
void mfrs_srv() {}
void tswTEST() {}
void dtmfr_read() {}
void tone_serv() {}
void tone_tsw() {}
void spct_srv() {}
void loud_srv() {}
void tone_detect() {}
void dtmf_send() {}
void cbell_srv() {}
void count_repeat_timers() {}
void mid_0_subid_0(const mid_msg_rec&) {}
void mid_0_subid_1(const mid_msg_rec&) {}
void mid_0_subid_2(const mid_msg_rec&) {}
void mid_0_subid_3(const mid_msg_rec&) {}
void mid_0_subid_4(const mid_msg_rec&) {}
void mid_0_subid_5(const mid_msg_rec&) {}
void mid_0_subid_6(const mid_msg_rec&) {}
void mid_0_subid_7(const mid_msg_rec&) {}
void mid_39_subid_0(const mid_msg_rec&) {}
void mid_39_subid_1(const mid_msg_rec&) {}
void mid_39_subid_2(const mid_msg_rec&) {}
void mid_39_subid_5(const mid_msg_rec&) {}
void mid_39_subid_6(const mid_msg_rec&) {}
void mid_39_subid_7(const mid_msg_rec&) {}
void mid_7_subid_0(const mid_msg_rec&) {}
void mid_7_subid_1(const mid_msg_rec&) {}
void mid_A_subid_0(const mid_msg_rec&) {}
void mid_1_subid_0(const mid_msg_rec&) {}
void mid_1_subid_1(const mid_msg_rec&) {}
void mid_1_subid_2(const mid_msg_rec&) {}
void mid_8_subid_7(const mid_msg_rec&) {}
void mid_9_subid_4(const mid_msg_rec&) {}
void mid_2_subid_0(const mid_msg_rec&) {}
void mid_2_subid_1(const mid_msg_rec&) {}
void mid_2_subid_2(const mid_msg_rec&) {}
void mid_3_subid_0(const mid_msg_rec&) {}
void mid_3_subid_2(const mid_msg_rec&) {}
void mid_5_subid_3(const mid_msg_rec&) {}
void mid_5_subid_4(const mid_msg_rec&) {}
void mid_5_subid_5(const mid_msg_rec&) {}
void mid_5_subid_6(const mid_msg_rec&) {}
void mid_8_subid_2(const mid_msg_rec&) {}
void mid_8_subid_3(const mid_msg_rec&) {}
void mid_8_subid_A(const mid_msg_rec&) {}
void mid_D_subid_0(const mid_msg_rec&) {}
void mid_D_subid_1(const mid_msg_rec&) {}

}  // namespace sp
