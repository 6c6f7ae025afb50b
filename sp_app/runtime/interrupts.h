// The handlers of the two line interrupts.
#pragma once

namespace sp {

void SP_DLI_RX_ISR();
void SP_DASL_TX_ISR();

}  // namespace sp
