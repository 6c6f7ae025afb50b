// The far end of the analog trunks: the `trunk PORT ...` commands.
#pragma once

namespace sim::exchange {

void install();

}  // namespace sim::exchange
