#include "sp_app/dli/messages/phone_messages.h"

namespace sp {

void ini_disLCD_test() {}
void led_srv() {}
void advance_display_ticks() {}
void mid_F_subid_0(const mid_msg_rec&) {}
void mid_F_subid_1(const mid_msg_rec&) {}
void mid_F_subid_2(const mid_msg_rec&) {}
void mid_10_subid_0(const mid_msg_rec&) {}
void mid_11_subid_0(const mid_msg_rec&) {}
void mid_12_subid_0(const mid_msg_rec&) {}
void mid_14_subid_0(const mid_msg_rec&) {}
void mid_16_subid_0(const mid_msg_rec&) {}
void mid_17_subid_0(const mid_msg_rec&) {}
void mid_18_subid_0(const mid_msg_rec&) {}
void mid_1A_subid_0(const mid_msg_rec&) {}
void mid_22_subid_0(const mid_msg_rec&) {}
void mid_13_subid_0(const mid_msg_rec&) {}
void mid_25_subid_1(const mid_msg_rec&) {}
void mid_25_subid_2(const mid_msg_rec&) {}
void mid_28_subid_0(const mid_msg_rec&) {}
void mid_45_subid_0(const mid_msg_rec&) {}
void mid_3E_subid_0(const mid_msg_rec&) {}
void mid_3E_subid_1(const mid_msg_rec&) {}
void mid_3E_subid_2(const mid_msg_rec&) {}
void mid_3E_subid_3(const mid_msg_rec&) {}
void mid_3E_subid_4(const mid_msg_rec&) {}
void mid_15_subid_0(const mid_msg_rec&) {}
void mid_19_subid_0(const mid_msg_rec&) {}
void mid_19_subid_1(const mid_msg_rec&) {}
void mid_19_subid_2(const mid_msg_rec&) {}
void mid_1B_subid_0(const mid_msg_rec&) {}
void mid_27_subid_0(const mid_msg_rec&) {}
void mid_30_subid_0(const mid_msg_rec&) {}
void mid_30_subid_1(const mid_msg_rec&) {}
void mid_30_subid_2(const mid_msg_rec&) {}
void mid_30_subid_3(const mid_msg_rec&) {}
void mid_31_subid_0(const mid_msg_rec&) {}
void mid_31_subid_1(const mid_msg_rec&) {}
void mid_32_subid_0(const mid_msg_rec&) {}
void mid_33_subid_0(const mid_msg_rec&) {}
void mid_33_subid_1(const mid_msg_rec&) {}
void mid_33_subid_2(const mid_msg_rec&) {}
void mid_34_subid_0(const mid_msg_rec&) {}
void mid_35_subid_0(const mid_msg_rec&) {}
void mid_35_subid_1(const mid_msg_rec&) {}
void mid_1E_subid_0(const mid_msg_rec&) {}
void mid_1F_subid_0(const mid_msg_rec&) {}
void mid_2E_subid_0(const mid_msg_rec&) {}

}  // namespace sp
