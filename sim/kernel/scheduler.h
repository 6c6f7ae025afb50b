// One CPU on the virtual clock. The scheduler runs on the program's own stack and every thread on a
// fiber; whatever advances the time is a point where a higher thread or an interrupt can take over.
#pragma once

#include <string>

#include "sim/kernel/clock.h"

namespace sim {

// Runs the cabinet up to `deadline`, or until pause() or panic().
void run_until(Nanoseconds deadline);
void pause();

// Stops the cabinet for good. Does not return to a thread.
[[gnu::format(printf, 1, 2)]] void panic(const char* format, ...);
const std::string& panic_message();  // empty while all is well

// Stops the cabinet as panic() does, but lets the running thread go on until it next gives up the CPU:
// the model that called it returns, and frees what its frames hold.
void stop(const std::string& message);

// The running thread uses the CPU for a while. Outside a thread the cabinet runs that long.
void spend_interruptibly(Nanoseconds duration);
inline void spend(Nanoseconds duration) {
  if (clock::time + duration < clock::horizon) {
    clock::time += duration;
  } else {
    spend_interruptibly(duration);
  }
}

// Its name, for messages.
const char* running_thread();

}  // namespace sim
