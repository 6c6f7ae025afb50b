#include <gtest/gtest.h>

#include "sim/kernel/interrupts.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"
#include "sim/script/player.h"

namespace sim {
namespace {

RtMutex first;
RtMutex second;
std::vector<std::pair<char, Nanoseconds>> events;

void note(char what) { events.emplace_back(what, now() / milliseconds(1)); }

void start(int priority, RtThreadBody body) { rtl_thread_create({"test", priority}, body, nullptr); }

TEST(Kernel, HigherThreadsAndInterruptsPreemptABusyWait) {
  start(1, [](void*) {
    rtl_delay(milliseconds(10));
    note('l');
  });
  start(2, [](void*) {
    rtl_sleep(milliseconds(2));
    rtl_delay(milliseconds(3));
    note('h');
  });
  rtl_request_global_irq(34, [] {
    rtl_delay(milliseconds(1));
    note('i');
  });
  after(milliseconds(3), [] { set_interrupt_level(34, true); });
  run_until(seconds(1));
  EXPECT_EQ(events, (decltype(events){{'i', 4}, {'h', 6}, {'l', 14}}));
}

void lock_both(RtMutex& outer, RtMutex& inner) {
  rtl_mutex_lock(outer);
  rtl_sleep(milliseconds(1));
  rtl_mutex_lock(inner);
}

TEST(Kernel, ADeadlockStopsTheRun) {
  start(1, [](void*) { lock_both(first, second); });
  start(1, [](void*) { lock_both(second, first); });
  run_until(seconds(1));
  EXPECT_TRUE(panic_message().starts_with("deadlock")) << panic_message();
}

TEST(Kernel, AnInterruptHandlerThatWouldBlockStopsTheRun) {
  start(1, [](void*) {
    rtl_mutex_lock(first);
    set_interrupt_level(39, true);
    rtl_delay(1);
  });
  rtl_request_global_irq(39, [] { rtl_mutex_lock(first); });
  run_until(seconds(1));
  EXPECT_TRUE(panic_message().starts_with("an interrupt handler would block")) << panic_message();
}

// Frames that never return keep what they hold for good, and the leak checker reports it.
TEST(Kernel, AComplaintInAStrictRunLetsTheModelReturnBeforeTheRunStops) {
  script::install_player();
  script::set_strict(true);
  start(1, [](void*) {
    // Too long to fit in the string itself: a complaint whose frame never returned would leak it.
    complain("of %s", std::string(40, 'x').c_str());
    note('r');
    rtl_delay(1);
    note('x');
  });
  run_until(seconds(1));
  EXPECT_EQ(panic_message(), "complaint of " + std::string(40, 'x'));
  EXPECT_EQ(events, (decltype(events){{'r', 0}}));
}

}  // namespace
}  // namespace sim
