// Named pipes that let a real MP program take the place of the scripted one.
#pragma once

#include <string>

namespace sim::pipes {

// From now on every task FIFO that a module makes gets a pipe of the same path under `root`.
// Throws BadScript when the folders cannot be made.
void export_fifos(const std::string& root);

// Moves what is waiting, in both directions. Never blocks.
void pump();

void remove_all();

}  // namespace sim::pipes
