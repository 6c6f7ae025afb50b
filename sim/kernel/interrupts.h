#pragma once

namespace sim {

// Drives an interrupt line. Its handler runs for as long as the line is asserted and enabled.
void set_interrupt_level(unsigned irq, bool asserted);

bool any_interrupt_requested();

}  // namespace sim
