/*
 * Forks the simulation at moments drawn from a seed; each copy plays the script's finish and exits
 * with the result, while the parent waits and then carries on from the same moment.
 */
#include "tests/soak/removal.h"

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"
#include "sim/program/run.h"
#include "sim/script/player.h"
#include "tests/soak/fittings.h"

namespace soak {
namespace {

constexpr unsigned longest_gap_us = 4'000'000;
constexpr unsigned trace_lines_for_each_removal = 60;

Nanoseconds next_removal = 0;
unsigned tried = 0;

void remove_in_a_copy() {
  const std::string place = sim::format("removal at %lld ns", static_cast<long long>(sim::now()));
  const pid_t child = fork();
  if (child == 0) {
    sim::script::set_strict(false);  // calls that are up keep their buffers
    // _exit keeps the copy from flushing output buffers inherited from the parent a second time.
    _exit(sim::attempt(place, sim::script::finish));
  }
  int status = 0;
  // A copy killed by a signal leaves a nonzero status too.
  if (child < 0 || waitpid(child, &status, 0) != child || status != 0)
    throw sim::script::Failure("the " + place + " has failed");
  ++tried;
}

}  // namespace

void try_removals(unsigned seed) {
  // Static, so the captureless lambdas can still use it after the return; a second call's seed is
  // ignored.
  static Dice dice(seed);

  // Most moments find every thread asleep. Those of trace lines find one at work.
  sim::on_trace([](const sim::TraceLine&) {
    if (!dice.one_in(trace_lines_for_each_removal)) return;
    next_removal = sim::now();
    sim::pause();
  });
  sim::script::set_pace([](Nanoseconds deadline) {
    sim::run_until(std::min(deadline, next_removal));
    // When the deadline comes first, next_removal stands for a later call.
    if (sim::now() < next_removal || !sim::panic_message().empty()) return;
    remove_in_a_copy();
    next_removal = sim::now() + microseconds(dice.below(longest_gap_us));
  });
}

unsigned removals_tried() { return tried; }

}  // namespace soak
