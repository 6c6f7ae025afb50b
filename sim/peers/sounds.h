// What the far end of a line sends as speech: keyed digits and call-progress tones.
#pragma once

namespace sim {

void install_sounds();

}  // namespace sim
