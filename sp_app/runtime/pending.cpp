/*
 * Defines both line interrupt handlers as functions that do nothing.
 */
#include "sp_app/runtime/interrupts.h"

namespace sp {

void SP_DLI_RX_ISR() {}
void SP_DASL_TX_ISR() {}

}  // namespace sp
