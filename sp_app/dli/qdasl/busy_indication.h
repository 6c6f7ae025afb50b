// The busy registers of the digital and hybrid cards; the modules have none.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

void show_all_idle(Slot slot);

}  // namespace sp
