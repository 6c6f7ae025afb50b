// Loading and removing the two modules. Both go on in the background, once in the life of a program,
// because a module's tables start from their initial values only once.
#pragma once

#include <cstddef>

namespace sim {

enum class ModuleState { not_loaded, loaded, being_removed, removed };

ModuleState module_state();

void load_modules();

// A module that does not return, or leaves a thread, a handler or memory behind, causes a panic.
void remove_modules();

// What the modules' pools have handed out. Any that are left after the removal draw a complaint.
size_t blocks_in_use();

}  // namespace sim
