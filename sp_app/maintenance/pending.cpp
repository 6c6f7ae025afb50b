#include "sp_app/maintenance/maintenance.h"

namespace sp {

void count_download_time_outs() {}
void mid_36_subid_0(const mid_msg_rec&) {}
void mid_36_subid_1(const mid_msg_rec&) {}
void mid_36_subid_2(const mid_msg_rec&) {}
void mid_36_subid_3(const mid_msg_rec&) {}
void mid_36_subid_4(const mid_msg_rec&) {}
void mid_36_subid_5(const mid_msg_rec&) {}
void mid_36_subid_6(const mid_msg_rec&) {}
void mid_36_subid_8(const mid_msg_rec&) {}
void mid_40_subid_0(const mid_msg_rec&) {}
void mid_41_subid_2(const mid_msg_rec&) {}
void mid_41_subid_3(const mid_msg_rec&) {}
void mid_41_subid_4(const mid_msg_rec&) {}
void mid_41_subid_5(const mid_msg_rec&) {}
void mid_41_subid_6(const mid_msg_rec&) {}
void mid_41_subid_C(const mid_msg_rec&) {}
void mid_41_subid_D(const mid_msg_rec&) {}
void mid_41_subid_E(const mid_msg_rec&) {}
void mid_41_subid_F(const mid_msg_rec&) {}
void mid_42_subid_0(const mid_msg_rec&) {}
void mid_42_subid_1(const mid_msg_rec&) {}
void mid_42_subid_2(const mid_msg_rec&) {}
void mid_42_subid_3(const mid_msg_rec&) {}
void mid_42_subid_4(const mid_msg_rec&) {}
void mid_42_subid_5(const mid_msg_rec&) {}
void mid_42_subid_6(const mid_msg_rec&) {}
void mid_42_subid_7(const mid_msg_rec&) {}
void mid_43_subid_0(const mid_msg_rec&) {}
void mid_43_subid_2(const mid_msg_rec&) {}

}  // namespace sp
