// The two line interrupts, and the gate that keeps their handlers out of a thread's register sequence.
#pragma once

#include "os/bytes.h"
#include "platform/rtos.h"

namespace sp {

constexpr unsigned DLI_RX_IRQ = 34;  // phone bytes; on universal cards also line chips and BRI
constexpr unsigned DLI_TX_IRQ = 39;  // digital-line status changes

// What both mask registers hold while the gate is open; a 1 bit masks a slot.
inline os::Bits INT_MASK_BIT;

// Set by the handlers while they run. The gate is then inert, so code that they call never blocks on it.
inline bool INTD_PROCESSING = false;
inline bool INTS_PROCESSING = false;

// The handlers live in runtime/, which knows every driver that they serve.
void init_interrupt_gate(RtInterruptHandler receive, RtInterruptHandler line_status);

// Closing is counted, so sequences may nest. Prefer ClosedGate to pairing these by hand.
void dli_int_disable();
void dli_int_enable();

class [[nodiscard]] ClosedGate {
 public:
  ClosedGate() { dli_int_disable(); }
  ~ClosedGate() { dli_int_enable(); }

  ClosedGate(const ClosedGate&) = delete;
  ClosedGate& operator=(const ClosedGate&) = delete;
};

// Mask one line altogether, or give it INT_MASK_BIT, whatever the gate says.
void dli_intd_mask(bool masked);
void dli_ints_mask(bool masked);

// After a change of INT_MASK_BIT. A gate that another thread has closed stays so; its opening writes them.
void renew_interrupt_masks();

// The gate does all the masking that this board needs.
inline void enable_all_int() {}
inline void mask_all_int() {}

// Several services register the handlers, each when it first needs them; only the first call does it.
inline bool interrupt_rx = false;
inline bool interrupt_tx = false;
inline bool DLI_INT_INIT = false;  // the registration for the digital lines has been tried
void register_line_interrupts();
void retry_line_interrupts();  // every second: those that were asked for and refused
void free_line_interrupts();

// The processor pins that the interrupts come in on.
void GPIO_REG_SETTING();
bool is_asserted(unsigned irq);

}  // namespace sp
