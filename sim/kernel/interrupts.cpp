/*
 * Models level-triggered interrupt lines as bit sets and serves them on one thread at interrupt
 * priority. A line is pending while it is asserted, enabled and requested. Changes that can make a
 * line pending end in dispatch(), which creates the serving thread on first need and wakes it
 * after that.
 */
#include "sim/kernel/interrupts.h"

#include <array>
#include <bit>

#include "sim/kernel/faults.h"
#include "sim/kernel/thread.h"

namespace sim {
namespace {

constexpr unsigned line_count = 64;

// One bit for each line.
uint64_t asserted_lines = 0;
uint64_t enabled_lines = 0;
uint64_t requested_lines = 0;
std::array<RtInterruptHandler, line_count> handlers{};

constexpr uint64_t bit(unsigned irq) { return uint64_t{1} << irq; }
uint64_t pending_lines() { return asserted_lines & enabled_lines & requested_lines; }

// Handlers run on a thread above all others, so their register accesses take time like any other.
[[noreturn]] void serve_interrupts() {
  while (true) {
    while (pending_lines() != 0) {
      // The lowest number goes first: with 5 and 9 pending, 5 is served.
      const unsigned irq = std::countr_zero(pending_lines());
      // The line stays disabled until rtl_hard_enable_irq() is called. If it is still asserted
      // then, its handler runs again.
      enabled_lines &= ~bit(irq);
      handlers[irq]();
    }
    kernel::flush_console(kernel::current());
    kernel::await(&handlers);
  }
}

void dispatch() {
  if (pending_lines() == 0) return;
  [[maybe_unused]] static const RtThread& server =
      kernel::spawn("interrupt", "", kernel::interrupt_priority, serve_interrupts);
  kernel::wake(&handlers);
  // wake() lowers the horizon only if it finds a waiting thread, and a newly created one is
  // already ready. Without this line the running thread could go on past the first interrupt.
  clock::horizon = now();
}

}  // namespace

void set_interrupt_level(unsigned irq, bool asserted) {
  asserted_lines = asserted ? asserted_lines | bit(irq) : asserted_lines & ~bit(irq);
  dispatch();
}

bool any_interrupt_requested() { return requested_lines != 0; }

}  // namespace sim

int rtl_request_global_irq(unsigned irq, RtInterruptHandler handler) {
  if (irq >= sim::line_count) return sim::kernel::refuse(RtError::invalid);
  if (sim::handlers[irq] || sim::is_failing("irq", std::to_string(irq))) {
    return sim::kernel::refuse(RtError::busy);
  }
  sim::handlers[irq] = handler;
  sim::requested_lines |= sim::bit(irq);
  rtl_hard_enable_irq(irq);
  return 0;
}

int rtl_free_global_irq(unsigned irq) {
  if (irq >= sim::line_count || !sim::handlers[irq]) return sim::kernel::refuse(RtError::invalid);
  sim::handlers[irq] = nullptr;
  sim::requested_lines &= ~sim::bit(irq);
  return 0;
}

void rtl_hard_enable_irq(unsigned irq) {
  sim::enabled_lines |= sim::bit(irq);
  sim::dispatch();
}
