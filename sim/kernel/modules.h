// Loading and removing the two modules. Both go on in the background, once in the life of a program,
// because a module's tables start from their initial values only once.
#pragma once

namespace sim {

enum class ModuleState { not_loaded, loaded, being_removed, removed };

ModuleState module_state();

void load_modules();

// A module that does not return, or leaves a thread, a handler or memory behind, causes a panic.
void remove_modules();

}  // namespace sim
