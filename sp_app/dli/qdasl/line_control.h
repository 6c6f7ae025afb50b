// Switching one line, or one chip. A link without a chip is ignored.
#pragma once

#include "sp_app/dli/numbering.h"

namespace sp {

void qdasl_reg_active(Link link);
void qdasl_reg_deactive(Link link);

// Writes the line control register, without the waits and the status read of those two.
void SP_TRAP_DASL(Link link, uint8_t control);

// Deactivates all four lines of the link's chip, and resets it.
void qdasl_chip_reset(Link link);

}  // namespace sp
