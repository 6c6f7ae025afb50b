/*
 * Turns a seed and a length in minutes into a script of simulator steps, then prints it or plays
 * it. The arguments are checked before the cabinet is built, and the whole script is planned
 * before its first step plays. Playing stops at the first step that does not pass, and that status
 * becomes the program's exit status.
 */
#include <cstdio>

#include "sim/cabinet.h"
#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/mp.h"
#include "sim/program/run.h"
#include "sim/script/player.h"
#include "tests/soak/plan.h"
#include "tests/soak/removal.h"

namespace {

constexpr const char* usage = R"(usage: soak MODE SEED MINUTES

  run       traffic and faults for so many minutes, then a call on every line, before and after the MP restarts
  script    print that run as a script, for `qp5300 run`
  removal   the same traffic and faults, with the modules removed at many moments
)";

// A failure names the line of the printed script.
sim::ExitStatus play(const std::string& name, const std::vector<std::string>& script) {
  for (size_t line = 0; line < script.size(); ++line) {
    const std::string place = sim::format("%s, line %zu, %s", name.c_str(), line + 1, script[line].c_str());
    const auto status = sim::attempt(place, [&] { sim::script::play(script[line]); });
    if (status != sim::passed) return status;
  }
  return sim::attempt(name + ", at the end", sim::script::finish);
}

std::string counted(const std::map<std::string, unsigned>& counts) {
  std::string text;
  for (const auto& [what, count] : counts)
    text += sim::format("%s %u %s", text.empty() ? "" : ",", count, what.c_str());
  return text.empty() ? " none" : text;
}

// Both lists were counted while planning, so after a failed run they include checks that were
// never reached.
void report_checks(unsigned seed, const soak::Plan& plan) {
  std::printf("seed %u checked:%s; alarms raised: %u; left out:%s\n", seed, counted(plan.checked).c_str(),
              sim::mp::alarms_raised(), counted(plan.left_out).c_str());
}

sim::ExitStatus soak_with(const std::string& mode, unsigned seed, unsigned minutes) {
  const soak::Plan plan = soak::make_plan(seed, minutes);
  std::vector<std::string> script = plan.trouble;
  if (mode == "removal") {
    soak::try_removals(seed);
  } else {
    // The recovery follows the trouble, so only a removal run ends without the MP's restart and
    // the closing calls.
    script.insert(script.end(), plan.recovery.begin(), plan.recovery.end());
    sim::script::set_strict(true);
  }
  if (mode == "script") {
    for (const std::string& line : script) std::puts(line.c_str());
    return sim::passed;
  }

  const sim::ExitStatus status = play(sim::format("seed %u", seed), script);
  std::printf("seed %u %s: %lld s, %zu commands, %u removals\n", seed,
              status == sim::passed ? "passed" : "FAILED", static_cast<long long>(sim::now() / seconds(1)),
              script.size(), soak::removals_tried() + 1);
  if (mode == "run") report_checks(seed, plan);
  return status;
}

std::optional<unsigned> number(const std::string& word) {
  // Nine digits stay below 2^32, so the conversion cannot overflow; the digit test also rejects a
  // sign or a space, which stoul would accept.
  const bool digits = !word.empty() && word.size() <= 9 && word.find_first_not_of("0123456789") == word.npos;
  return digits ? std::optional(std::stoul(word)) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() != 3 || (words[0] != "run" && words[0] != "script" && words[0] != "removal") ||
      !number(words[1]) || !number(words[2])) {
    std::fputs(usage, stderr);
    return sim::bad_input;
  }
  sim::build_cabinet();
  // Stays the result if soak_with does not return, as the attempt's own status is dropped.
  sim::ExitStatus status = sim::bad_input;
  sim::attempt("soak", [&] { status = soak_with(words[0], *number(words[1]), *number(words[2])); });
  return status;
}
