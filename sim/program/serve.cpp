/*
 * Plays a script in step with the wall clock, then takes typed commands until a signal or a panic.
 * serve_script sets up the pipes, the signal handlers and the pace before the first step, because
 * FIFOs made earlier would get no pipe. A signal merely sets a flag, which run_in_real_time turns
 * into an exception at its next step.
 */
#include "sim/program/serve.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

#include "sim/kernel/scheduler.h"
#include "sim/peers/kp.h"
#include "sim/program/pipes.h"
#include "sim/script/player.h"

namespace sim {
namespace {

constexpr Nanoseconds pump_period = milliseconds(5);

volatile std::sig_atomic_t signalled = 0;

// Neither a BadScript nor a Failure, so it passes through attempt and ends play_steps or
// take_commands; serve_script catches it.
struct Signalled {};

Nanoseconds wall_clock() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::nanoseconds(std::chrono::steady_clock::now() - start).count();
}

// Runs the cabinet one step towards the deadline, and no sooner than the wall clock allows.
void run_in_real_time(Nanoseconds deadline) {
  if (signalled) throw Signalled{};
  // With now() at 20 ms the target is 25 ms, and at 22 ms on the wall clock this sleeps for 3 ms.
  // A simulation that is behind does not sleep, and so catches up.
  const Nanoseconds target = std::min(deadline, now() + pump_period);
  if (const Nanoseconds early = target - wall_clock(); early > 0) usleep(early / microseconds(1));
  pipes::pump();
  run_until(target);
  std::fflush(stdout);
}

class StandardInput {
 public:
  // The next whole line, if one has come. At the end of the input serving goes on.
  std::optional<std::string> next_line() {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
    while (!ended_ && text_.find('\n') == std::string::npos && poll(&input, 1, 0) > 0) {
      char bytes[256];
      const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
      ended_ = count <= 0;
      // The added newline completes a last line that came without one.
      text_ += ended_ ? "\n" : std::string(bytes, count);
    }
    const size_t end = text_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    const std::string line = text_.substr(0, end);
    text_.erase(0, end + 1);
    ++line_number_;
    return script::without_comment(line);
  }

  std::string place() const { return "stdin:" + std::to_string(line_number_); }

 private:
  std::string text_;
  size_t line_number_ = 0;
  bool ended_ = false;
};

// A mistake in a typed command is reported and forgiven; only a panic ends the service.
ExitStatus take_commands() {
  constexpr Nanoseconds reading_lifetime = seconds(10);
  StandardInput input;
  Nanoseconds last_command = now();
  while (panic_message().empty()) {
    const auto line = input.next_line();
    if (line && !line->empty()) {
      attempt(input.place(), [&] { script::play(*line); });
      // A command that failed also restarts the ten seconds, which are simulated time.
      last_command = now();
    } else if (now() - last_command > reading_lifetime) {
      attempt("qp5300", [] { script::wait(pump_period); });
    } else if (!line) {
      run_in_real_time(forever);
    }
  }
  // Throwing inside attempt prints the panic with the last trace lines and gives `failed`.
  return attempt("qp5300", [] { throw script::Failure(panic_message()); });
}

}  // namespace

ExitStatus serve_script(const script::Run& run, const std::string& root) {
  pipes::export_fifos(root);
  kp::answer_by_default(false);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(number, [](int) { signalled = 1; });
  script::set_pace(run_in_real_time);

  ExitStatus status = passed;
  try {
    status = play_steps(run);
    if (status == passed) status = take_commands();
  } catch (const Signalled&) {
    status = attempt("qp5300: at removal", script::finish);
  }
  pipes::remove_all();
  return status;
}

}  // namespace sim
