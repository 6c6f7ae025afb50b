#pragma once

namespace sim {

// Puts the cabinet together, with empty slots and no module loaded. Call it once, before anything else.
void build_cabinet();

}  // namespace sim
