#include "sp_app/sli_service/duslic/duslic.h"

namespace sp {

void init_duslic_driver() {}
void select_duslic_tables(const CountryProfile&) {}
void DXT_INITIAL_AGENT(void*) {}
void DXT_interrupt_routine(Module, unsigned) {}
void DXT_10MS_TIMER() {}
void DXT_MWI_TRIGGER() {}
void DXT_100MS_TIMER() {}
void DXT_1000MS_TIMER() {}
bool duslic_cid_pump() { return true; }

}  // namespace sp
