// Bringing the stack up, and taking it down again when the module is removed.
#pragma once

namespace brm {

// Starts the services and the interrupt-side stocks, or starts them afresh.
void reset_stack_init();

// Returns when the module has been removed.
void stack_init();

}  // namespace brm
