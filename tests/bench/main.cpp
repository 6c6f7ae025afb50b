// Prints how fast the system is. No figure makes it fail; a line that does not answer does.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/cabinet.h"
#include "sim/kernel/trace.h"
#include "sim/program/run.h"
#include "sim/script/player.h"
#include "tests/bench/isdn_call.h"
#include "tests/bench/traffic.h"

namespace bench {
namespace {

// The modules load only once in the life of a process.
template <class Measure>
auto in_fresh_process(const std::string& name, Measure measure) {
  using Figures = decltype(measure());
  // A shared mapping survives the fork as the same memory, so the parent sees what the child
  // writes. Figures must be plain values, as a pointer into the child's heap would mean nothing
  // here.
  void* const shared =
      mmap(nullptr, sizeof(Figures), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) std::exit(sim::failed);
  auto* const figures = static_cast<Figures*>(shared);
  // Text still in the buffer would be copied into the child and could be printed twice.
  std::fflush(stdout);
  // _exit skips the exit handlers and static destructors that the child has inherited. If fork
  // fails, there is no child, so wait fails below and the run ends.
  if (fork() == 0) _exit(sim::attempt(name, [&] { *figures = measure(); }));

  int status = 0;
  if (wait(&status) < 0 || status != 0) std::exit(sim::failed);
  return *figures;
}

// 0 stands for a family without such a step, not for an instant answer.
std::string in_ms(Nanoseconds time) {
  return time == 0 ? "-" : sim::format("%.0f ms", static_cast<double>(time) / milliseconds(1));
}

void print_heading() {
  std::puts("                        simulated time per host time   10 ms thread, busy  worst delay, busy");
  std::puts("                             idle            busy          worst  missed  off-hook   command");
  std::puts("both slots       lines    wall     CPU    wall     CPU      tick   ticks to report to action");
}

void print_row(const std::string& name, const std::string& lines, const TrafficFigures& f) {
  std::printf("%-16s %5s %7.0f %7.0f %7.0f %7.0f %7.2f %% %7u %9s %9s\n", name.c_str(), lines.c_str(),
              f.idle.per_wall_time, f.idle.per_cpu_time, f.busy.per_wall_time, f.busy.per_cpu_time,
              100 * f.tick_share, f.missed_ticks, in_ms(f.off_hook).c_str(), in_ms(f.command).c_str());
}

// A lower speed is the worse one, hence min here and max below. Each member is taken by itself, so
// the result can mix two families.
Speed slower(const Speed& a, const Speed& b) {
  return {std::min(a.per_wall_time, b.per_wall_time), std::min(a.per_cpu_time, b.per_cpu_time)};
}

// The values are given by position and must keep the order of the members of TrafficFigures.
TrafficFigures worse(const TrafficFigures& a, const TrafficFigures& b) {
  return {slower(a.idle, b.idle),
          slower(a.busy, b.busy),
          std::max(a.tick_share, b.tick_share),
          std::max(a.missed_ticks, b.missed_ticks),
          std::max(a.off_hook, b.off_hook),
          std::max(a.command, b.command),
          std::max(a.start_up_blocks, b.start_up_blocks),
          std::max(a.later_blocks, b.later_blocks)};
}

void print_traffic(const std::string& pattern) {
  std::optional<TrafficFigures> worst;
  for (const Family& family : families()) {
    // An empty pattern is found in every name, so without an argument all families run.
    if (family.card.find(pattern) == std::string::npos) continue;
    if (!worst) print_heading();
    const TrafficFigures figures = in_fresh_process(family.card, [&] { return measure_traffic(family); });
    print_row(family.card, std::to_string(2 * family.lines), figures);
    // The first family is compared with itself, which leaves its figures as they are.
    worst = worse(worst.value_or(figures), figures);
  }
  if (!worst) return;
  print_row("worst of all", "", *worst);
  std::printf("\nMemory from the kernel: %u blocks at start-up, for brimod's pools; %u under traffic\n",
              worst->start_up_blocks, worst->later_blocks);
}

void print_call(const char* name, Direction direction) {
  const CallFigures call = in_fresh_process(name, [=] { return measure_calls(direction); });
  std::printf("One %s BRI call: brimod %.1f us, libpri %.1f us, ratio %.1f\n", name, call.brimod, call.libpri,
              call.brimod / call.libpri);
}

}  // namespace
}  // namespace bench

// An argument leaves only the families whose name contains it, which suits a profiler.
int main(int argc, char** argv) {
  // Built once, before any fork: each child starts from its own copy of this unused cabinet and
  // inherits the strict setting. Playing a script in the parent would spoil that for all later
  // children.
  sim::build_cabinet();
  sim::script::set_strict(true);
  bench::print_traffic(argc > 1 ? argv[1] : "");
  bench::print_call("outgoing", bench::Direction::outgoing);
  bench::print_call("incoming", bench::Direction::incoming);
}
