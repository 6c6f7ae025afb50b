// The steps that program a trunk codec, at bring-up and after a fault. The caller holds the codecs' lock.
// Nothing is retried: each step gives the number of bytes that did not read back.
#pragma once

#include "sp_app/trk_service/qslac/qslac.h"

namespace sp::trunk {

// Resets the chip and sets its clock.
unsigned restart_chip(const Qslac& qslac);

// Sets the pins' directions before anything else, as the modules need it.
unsigned prepare_module_channel(const Codec& codec, unsigned channel);

// Selects the channel and opens its loop.
void init_SLAC_loop(const Codec& codec, unsigned channel);

// Loads and activates the channel, which must be selected, and enters it in its port's record.
unsigned program_channel(const Qslac& qslac, unsigned channel);

}  // namespace sp::trunk
