// The single-line telephones, worked by the `line PORT ...` commands.
#pragma once

namespace sim::telephone {

void install();

}  // namespace sim::telephone
