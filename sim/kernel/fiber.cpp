/*
 * Gives each fiber a mapped stack of its own and switches between that and the stack of whoever
 * resumes it, by ucontext or Boost.Context. resume() and suspend() mirror each other: each
 * announces the stack it is leaving for, jumps, and completes the announcement once control comes
 * back to it. The first resume() arrives in start() instead, which therefore has to complete the
 * switch itself.
 */
#include "sim/kernel/fiber.h"

#include <new>

#include <sys/mman.h>

#ifdef FIBERS_USE_UCONTEXT
#include <ucontext.h>
#else
#include <boost/context/detail/fcontext.hpp>
#endif

// The address sanitizer must be told of every change of stack. Without it these are null.
extern "C" {
[[gnu::weak]] void __sanitizer_start_switch_fiber(void** save, const void* bottom, size_t size);
[[gnu::weak]] void __sanitizer_finish_switch_fiber(void* saved, const void** old_bottom, size_t* old_size);
[[gnu::weak]] void __asan_unpoison_memory_region(const volatile void* address, size_t size);
}

namespace sim {
namespace {

constexpr size_t stack_size = 512 * 1024;
constexpr size_t guard_size = 64 * 1024;
constexpr size_t frame_allowance = 4 * 1024;  // what suspend() itself needs below its frame address

struct Stack {
  const void* bottom = nullptr;
  size_t size = 0;
};

void leave_for(const Stack& next, void** save) {
  if (__sanitizer_start_switch_fiber) __sanitizer_start_switch_fiber(save, next.bottom, next.size);
}

void arrive_from(Stack& previous, void* saved) {
  if (__sanitizer_finish_switch_fiber)
    __sanitizer_finish_switch_fiber(saved, &previous.bottom, &previous.size);
}

}  // namespace

struct Fiber::Context {
  Body body;
  char* memory;
  Stack own;
  Stack outside;
  const char* last_frame = nullptr;

  void start() {
    // A fiber that has not run yet has nothing saved, hence the null. The call also fills in the
    // bounds of the resumer's stack, which suspend() needs for the way back.
    arrive_from(outside, nullptr);
    body();
  }

#ifdef FIBERS_USE_UCONTEXT
  // makecontext() passes on only int arguments, so jump_in() leaves the pointer here for the first
  // entry.
  static inline Context* entering = nullptr;
  ucontext_t inner;
  ucontext_t outer;

  void prepare() {
    getcontext(&inner);
    inner.uc_stack = {.ss_sp = memory + guard_size, .ss_flags = 0, .ss_size = stack_size};
    makecontext(
        &inner, +[] { entering->start(); }, 0);
  }
  void jump_in() {
    entering = this;
    swapcontext(&outer, &inner);
  }
  void jump_out() { swapcontext(&inner, &outer); }
#else
  boost::context::detail::fcontext_t other;  // whichever side is not running

  static void enter(boost::context::detail::transfer_t from) {
    auto* self = static_cast<Context*>(from.data);
    self->other = from.fctx;
    self->start();
  }
  void prepare() {
    other = boost::context::detail::make_fcontext(memory + guard_size + stack_size, stack_size, enter);
  }
  // A jump uses up the context it goes to and returns that of the side that jumped back, so the
  // result must be stored each time. The same line thus serves both directions.
  void jump_in() { other = boost::context::detail::jump_fcontext(other, this).fctx; }
  void jump_out() { jump_in(); }
#endif
};

Fiber::Fiber(Body body) : context_(std::make_unique<Context>()) {
  void* memory =
      mmap(nullptr, guard_size + stack_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  // Stacks grow downwards, so an overflow runs into these pages and faults instead of overwriting
  // other memory.
  mprotect(memory, guard_size, PROT_NONE);
  context_->body = body;
  context_->memory = static_cast<char*>(memory);
  context_->own = {context_->memory + guard_size, stack_size};
  context_->prepare();
}

Fiber::~Fiber() {
  // The last frames were never unwound, and the next mapping may get their addresses.
  const char* const top = context_->memory + guard_size + stack_size;
  // A fiber that never suspended has no frame recorded, which makes the range empty.
  const char* const lowest = context_->last_frame ? context_->last_frame - frame_allowance : top;
  if (__asan_unpoison_memory_region) __asan_unpoison_memory_region(lowest, top - lowest);
  munmap(context_->memory, guard_size + stack_size);
}

void Fiber::resume() {
  void* saved = nullptr;
  leave_for(context_->own, &saved);
  context_->jump_in();
  Stack previous;
  arrive_from(previous, saved);
}

void Fiber::suspend() {
  // The frames of the fiber's callers lie above this address; the destructor starts from it.
  context_->last_frame = static_cast<const char*>(__builtin_frame_address(0));
  void* saved = nullptr;
  leave_for(context_->outside, &saved);
  context_->jump_out();
  arrive_from(context_->outside, saved);
}

}  // namespace sim
