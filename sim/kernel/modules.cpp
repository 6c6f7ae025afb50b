/*
 * Runs each module's main function on a thread of its own, and later removes the modules in
 * reverse order while checking what they leave behind. A main thread waits in rtl_main_wait()
 * until remove() sets its flag and wakes it; remove() then joins it and looks for surviving
 * threads and handlers. The memory calls keep the records that remove_all() checks at the end.
 */
#include "sim/kernel/modules.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/modules.h"
#include "sim/kernel/faults.h"
#include "sim/kernel/interrupts.h"
#include "sim/kernel/probe.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/thread.h"
#include "sim/kernel/trace.h"

namespace sim {
namespace {

constexpr Nanoseconds longest_removal = seconds(120);

struct Module {
  const char* name;
  int (*main)();
  RtThread* main_thread = nullptr;
  bool removal_requested = false;
};

// In the order of loading.
std::array modules{Module{"brimod", brm::main}, Module{"sp_app", sp::main}};
ModuleState state = ModuleState::not_loaded;
Timer removal_watch;
std::map<void*, std::unique_ptr<std::byte[]>> allocations;
// Addresses only; the blocks are not owned here, unlike those in allocations.
std::set<const void*> handed_out;

void remove(Module& module) {
  // The flag outlasts the wake-up, so a main thread that has not yet reached rtl_main_wait() will
  // not wait there.
  module.removal_requested = true;
  kernel::wake(&module);
  rtl_thread_join(module.main_thread);
  // A created thread takes over its creator's module, so this finds indirect descendants too. The
  // main thread itself has left the list once the join returns.
  for (const RtThread* thread : kernel::live_threads()) {
    if (thread->module == module.name) panic("thread %s outlives %s", thread->name.c_str(), module.name);
  }
  if (any_interrupt_requested()) panic("an interrupt handler outlives %s", module.name);
  trace("module %s removed", module.name);
}

void remove_all() {
  std::for_each(modules.rbegin(), modules.rend(), remove);
  if (!allocations.empty()) panic("%zu blocks of memory outlive the modules", allocations.size());
  if (!handed_out.empty()) complain("memory: %zu blocks never came back to their pools", handed_out.size());
  removal_watch.stop();
  state = ModuleState::removed;
  // Ends the current run_until() before its deadline.
  pause();
}

}  // namespace

ModuleState module_state() { return state; }

size_t blocks_in_use() { return handed_out.size(); }

void load_modules() {
  state = ModuleState::loaded;
  for (Module& module : modules) {
    module.main_thread = &kernel::spawn(module.name, module.name, kernel::module_main_priority, [&module] {
      trace("module %s loaded", module.name);
      const int result = module.main();
      // Brings out an unfinished line before the failure is traced.
      kernel::flush_console(kernel::current());
      if (result != 0) trace("module %s failed %d", module.name, result);
    });
  }
}

void remove_modules() {
  if (state != ModuleState::loaded) return;
  state = ModuleState::being_removed;
  // Joining blocks, and only a thread can block, so the removal needs one of its own.
  kernel::spawn("removal", "", kernel::module_main_priority, remove_all);
  // Counts virtual time; remove_all() stops it on completion. A module that never ends would
  // otherwise hold up the join for good.
  removal_watch.start(longest_removal, [] { panic("the modules do not end when they are removed"); });
}

}  // namespace sim

void rtl_main_wait() {
  sim::kernel::flush_console(sim::kernel::current());
  for (const sim::Module& module : sim::modules) {
    if (module.main_thread != &sim::kernel::current()) continue;
    while (!module.removal_requested) sim::kernel::await(&module);
  }
}

void* rtl_alloc_mem(size_t size) {
  if (sim::probe) sim::probe->allocates(size);
  // The size serves as the instance: the pattern "4096" fails blocks of just that size, "*" fails
  // all.
  if (sim::is_failing("memory", std::to_string(size))) return nullptr;
  // make_unique() also fills the block with zeros.
  auto block = std::make_unique<std::byte[]>(size);
  void* address = block.get();
  sim::allocations[address] = std::move(block);
  return address;
}

void rtl_free_mem(void* block) {
  if (block && !sim::allocations.erase(block)) sim::panic("memory is freed that was not allocated");
}

void rtl_mem_in_use(const void* block, bool in_use) {
  const sim::CabinetWork work;
  const bool changed = in_use ? sim::handed_out.insert(block).second : sim::handed_out.erase(block) == 1;
  if (!changed) sim::panic("a block is %s twice", in_use ? "handed out" : "given back");
}
