#include "sim/program/run.h"

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include "sim/script/player.h"

namespace sim {
namespace {

ExitStatus play_to_the_end(const std::string& path, const script::Run& run) {
  const ExitStatus status = play_steps(run);
  return status == passed ? attempt(path + ": at the end", script::finish) : status;
}

// The sanitizers' work at a normal exit costs more than most cases do. Scripts without cases still get their
// search for leaks in the simulator; the modules have no heap.
[[noreturn]] void leave_child(ExitStatus status) {
  std::fflush(nullptr);
  _exit(status);
}

ExitStatus play_in_child(const std::string& path, const script::Run& run) {
  std::printf("# case: %s\n", run.label.c_str());
  std::fflush(stdout);
  // There is one thread, so nothing needs the locks that the sanitizer takes around fork(), at great cost.
  const pid_t child = _Fork();
  if (child == 0) leave_child(play_to_the_end(path, run));

  int status = 0;
  const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
  if (exited && WEXITSTATUS(status) == passed) return passed;
  std::fprintf(stderr, "%s: in the case: %s\n", path.c_str(), run.label.c_str());
  return exited && WEXITSTATUS(status) == bad_input ? bad_input : failed;
}

}  // namespace

ExitStatus attempt(const std::string& place, const std::function<void()>& work) {
  try {
    work();
    return passed;
  } catch (const script::BadScript& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", place.c_str(), error.what());
    return bad_input;
  } catch (const script::Failure& failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n  the last trace lines:\n%s", place.c_str(), failure.what(),
                 script::last_trace_lines().c_str());
    return failed;
  }
}

ExitStatus play_steps(const script::Run& run) {
  for (const script::Step& step : run.steps) {
    const ExitStatus status = attempt(step.place, [&] { script::play(step.command); });
    if (status != passed) return status;
  }
  return passed;
}

ExitStatus run_script(const std::string& path, const std::vector<script::Run>& runs) {
  if (runs.front().label.empty()) return play_to_the_end(path, runs.front());
  for (const script::Run& run : runs) {
    if (const ExitStatus status = play_in_child(path, run); status != passed) return status;
  }
  return passed;
}

}  // namespace sim
