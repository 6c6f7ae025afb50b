#include "sp_app/dli/dli.h"

namespace sp {

void ini_lTb() {}
void ini_dgp_error_monitor() {}
void init_dli16_reset_qdasl() {}
void ini_dgpoll() {}
void ini_clTb_slot(Slot, const mid_msg_rec&) {}
void clear_phone_status(Slot) {}
void init_dli16(Slot) {}
void init_dli(Slot) {}
void init_hli_16(Slot) {}
void init_dlm(Module) {}
void dli_init_check(Slot) {}
uint8_t check_dli_pwr_sum(Slot) { return 0; }
void Qdasl_reset() {}
void qdasl_server() {}
void qdasl_periodic_srv() {}
void serve_line_requests() {}
void dgp_tx_srv() {}
void DLILink() {}
void Check_DLI_initial(Slot) {}
void mid_2C_subid_2(const mid_msg_rec&) {}

}  // namespace sp
