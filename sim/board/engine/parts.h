// Between the models of the switching device.
#pragma once

#include "sim/board/engine/sound.h"

namespace sim::engine {

// Silence while the output is switched off.
Sound generator_output(unsigned output);
void sources_changed();

void install_generator();
void install_receivers();
void install_relays();

}  // namespace sim::engine
