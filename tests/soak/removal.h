#pragma once

namespace soak {

// From now on the run forks again and again. Each copy removes the modules there and then, and the run fails
// if one of them does not end cleanly.
void try_removals(unsigned seed);

unsigned removals_tried();

}  // namespace soak
