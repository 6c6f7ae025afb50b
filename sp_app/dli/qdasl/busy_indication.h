// The busy registers of the digital and hybrid cards; the modules have none.
#pragma once

#include "sp_app/core/numbers.h"

namespace sp {

// Only a card that is brought up afresh starts with every port idle.
void show_all_idle(Slot slot);

// Writes the marks again as the MP last set them.
void show_busy_marks(Slot slot);

}  // namespace sp
