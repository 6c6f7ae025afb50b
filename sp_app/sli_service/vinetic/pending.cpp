#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp {

void init_vinetic_driver() {}
void select_vinetic_tables(const CountryProfile&) {}
void vxt_10ms_timer() {}
void vxt_100ms_timer() {}
void VXT_1000MS_TIMER() {}
void vinetic_cid_pump() {}

}  // namespace sp
