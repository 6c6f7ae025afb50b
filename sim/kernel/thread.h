// The kernel's own view of a thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/kernel/clock.h"
#include "sim/kernel/fiber.h"

struct RtThread {
  enum class State { ready, sleeping, blocked, finished };

  uint32_t number = 0;  // from 1; a mutex holds its owner's
  std::string name;
  std::string module;
  int priority = 0;
  sim::Action body;
  std::unique_ptr<sim::Fiber> fiber;

  State state = State::ready;
  uint64_t ready_since = 0;  // orders threads of one priority
  Nanoseconds wake_up = 0;
  Nanoseconds work_left = 0;
  const void* awaited = nullptr;
  const RtMutex* wanted_mutex = nullptr;
  bool cancelled = false;
  RtError error = RtError::none;
  std::string console_text;
};

namespace sim::kernel {

constexpr int module_main_priority = 0;
constexpr int interrupt_priority = rtl_highest_priority + 1;

RtThread& spawn(std::string name, std::string module, int priority, Action body);

// Outside every thread this is a stand-in for the program itself, which is number 0.
RtThread& current();
RtThread& thread(uint32_t number);
const std::vector<RtThread*>& live_threads();

// Blocks the running thread until wake(token).
void await(const void* token);
void wake(const void* token);

void flush_console(RtThread& thread);

// Leaves the reason for rtl_errno() and gives -1.
inline int refuse(RtError error) {
  current().error = error;
  return -1;
}

}  // namespace sim::kernel
