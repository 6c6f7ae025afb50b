// The digital lines of the cards, the modules and the daughter board.
#pragma once

#include "sim/board/qdasl/digital_line.h"

namespace sim::qdasl {

void install();

// The line that serves a system port; null when no card has one there.
DigitalLine* line_at(unsigned port);

}  // namespace sim::qdasl
