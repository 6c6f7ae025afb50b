#include "sp_app/sli_service/stations.h"

namespace sp {

void ini_sli2gain_db() {}
void select_station_tables(const CountryProfile&) {}
void init_slc(Slot) {}
void init_slc16(Slot) {}
void slc_srv() {}
void CHECK_DIAL_SLC() {}
void ring_srv() {}
void slc_mw_blink_control() {}
void SLC2_1000MS_TIMER() {}
void mid_C_subid_0(const mid_msg_rec&) {}
void mid_C_subid_1(const mid_msg_rec&) {}
void mid_C_subid_2(const mid_msg_rec&) {}
void mid_C_subid_3(const mid_msg_rec&) {}
void mid_C_subid_4(const mid_msg_rec&) {}
void mid_4_subid_3(const mid_msg_rec&) {}
void mid_8_subid_1(const mid_msg_rec&) {}
void mid_8_subid_6(const mid_msg_rec&) {}

}  // namespace sp
