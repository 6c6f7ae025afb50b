/*
 * Masks both line interrupts while at least one thread's register sequence is under way, and
 * registers, retries and frees their handlers. A count under a mutex lets closings nest: the first
 * masks every slot, and the last opening writes INT_MASK_BIT back. init_interrupt_gate must run
 * first, since it prepares that mutex and stores the handlers that registration passes on.
 */
#include "sp_app/core/interrupt_gate.h"

#include "os/mutex.h"
#include "sp_app/core/bus.h"

namespace sp {
namespace {

constexpr uint8_t all_masked = 0xFF;

// The kernel maps the processor's own registers at fixed addresses.
constexpr VirtualAddress GPIO_Enable = 0xD0070004;
constexpr VirtualAddress gpio_configuration = 0xD007000C;
constexpr VirtualAddress gpio_levels = 0xD0070010;
constexpr uint32_t gpio_inputs = 0xC0EF;

// IRQ 34 is bit 1 (0x02) and IRQ 39 is bit 6 (0x40) of the GPIO registers.
constexpr uint32_t pin_of(unsigned irq) { return 1U << (irq - 1) % 32; }

// Makes the test of the counter and the register writes one step.
RtMutex rt_mutex_int_mask;
uint32_t dli_int_dis_req_counter = 0;

RtInterruptHandler receive_handler = nullptr;
RtInterruptHandler line_status_handler = nullptr;

bool in_handler() { return INTD_PROCESSING || INTS_PROCESSING; }

void write_masks(uint8_t mask) {
  write_md_unlocked(board_register::intd_mask, mask);
  write_md_unlocked(board_register::ints_mask, mask);
}

// Once a service has asked for the handlers, a refusal of the platform is tried again every second: a card
// whose lines need them would otherwise run deaf.
bool line_interrupts_wanted = false;

// Does nothing once registered, so it may be called repeatedly. The retry passes false for
// say_refusal, or a lasting refusal would print every second.
void register_once(bool& registered, unsigned irq, RtInterruptHandler handler, const char* name,
                   bool say_refusal) {
  if (registered) return;
  registered = rtl_request_global_irq(irq, handler) == 0;
  if (registered) {
    rtl_printf("[SYS] %s interrupt registered\n", name);
  } else if (say_refusal) {
    rtl_printf("\nCound not install %s interrupt handler.errcode\n", name);
  }
}

}  // namespace

void init_interrupt_gate(RtInterruptHandler receive, RtInterruptHandler line_status) {
  receive_handler = receive;
  line_status_handler = line_status;
  if (rtl_mutex_init(rt_mutex_int_mask) < 0) rtl_printf("\r\nDLI Interrupt Mask Mutex Init Error.");
}

void dli_int_disable() {
  if (in_handler()) return;
  const os::Lock lock(rt_mutex_int_mask);
  // Only the step from 0 to 1 writes; nested closings find the lines masked already.
  if (dli_int_dis_req_counter == 0) write_masks(all_masked);
  ++dli_int_dis_req_counter;
}

void dli_int_enable() {
  if (in_handler()) return;
  const os::Lock lock(rt_mutex_int_mask);
  // An opening without a closing leaves the count at 0 instead of wrapping round to a huge value.
  if (dli_int_dis_req_counter > 0) --dli_int_dis_req_counter;
  // INT_MASK_BIT is read at this moment, so a change made while the gate was closed takes effect
  // now.
  if (dli_int_dis_req_counter == 0) write_masks(INT_MASK_BIT.value);
}

void dli_intd_mask(bool masked) {
  PHY_MEMORY_WRITE(board_register::intd_mask, masked ? all_masked : INT_MASK_BIT.value);
}

void dli_ints_mask(bool masked) {
  PHY_MEMORY_WRITE(board_register::ints_mask, masked ? all_masked : INT_MASK_BIT.value);
}

void renew_interrupt_masks() {
  const os::Lock lock(rt_mutex_int_mask);
  if (dli_int_dis_req_counter > 0) return;
  dli_ints_mask(false);
  dli_intd_mask(false);
}

void register_line_interrupts() {
  register_once(interrupt_rx, DLI_RX_IRQ, receive_handler, "DLI_RX", true);
  register_once(interrupt_tx, DLI_TX_IRQ, line_status_handler, "DLI_TX", true);
  line_interrupts_wanted = true;
}

void retry_line_interrupts() {
  if (!line_interrupts_wanted) return;
  register_once(interrupt_rx, DLI_RX_IRQ, receive_handler, "DLI_RX", false);
  register_once(interrupt_tx, DLI_TX_IRQ, line_status_handler, "DLI_TX", false);
}

void free_line_interrupts() {
  if (interrupt_rx) rtl_free_global_irq(DLI_RX_IRQ);
  if (interrupt_tx) rtl_free_global_irq(DLI_TX_IRQ);
  // Clearing the wish as well keeps the retry from registering the handlers again.
  interrupt_rx = interrupt_tx = line_interrupts_wanted = false;
}

void GPIO_REG_SETTING() {
  io_write32(GPIO_Enable, io_read32(GPIO_Enable) & ~gpio_inputs);
  io_write32(gpio_configuration, io_read32(gpio_configuration) | pin_of(DLI_RX_IRQ) | pin_of(DLI_TX_IRQ));
}

// The pins are active low: a 0 bit means the interrupt is pending.
bool is_asserted(unsigned irq) { return (io_read32(gpio_levels) & pin_of(irq)) == 0; }

}  // namespace sp
