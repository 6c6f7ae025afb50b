#pragma once

namespace sim::vinetic {

// The vxt8 and vxt16 cards and the analog half of hybrid-vxt, with the `vxt` commands.
void install();

}  // namespace sim::vinetic
