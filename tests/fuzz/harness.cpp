// Turns libFuzzer's inputs into script commands, and plays them on one cabinet that stays in service.
//
//     fuzzer --target=NAME.fuzz [libFuzzer's options]
//
// A fault may need many inputs, so all that is played goes into NAME.scn in the working directory.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "sim/cabinet.h"
#include "sim/kernel/pattern.h"
#include "sim/kernel/trace.h"
#include "sim/script/player.h"
#include "tests/fuzz/grammar.h"

namespace fuzz {
namespace {

constexpr unsigned inputs_per_round = 200;

Grammar target;
std::ofstream journal;

// The input does not choose the cabinet, as the inputs behind it have to live with the choice.
uint8_t throw_dice() {
  static std::mt19937 dice;
  return dice();
}

// Each part is filled only when its turn comes, as it may name the call that the part before has made.
void play(const std::string& line, const Choices& choices) {
  for (const std::string& part : split(line, ';')) {
    for (const std::string& command : split(target.fill(part, choices), ';')) {
      journal << command << '\n' << std::flush;
      sim::script::play(command);
    }
  }
}

void play_section(const std::string& name) {
  for (const std::string& line : target.section(name)) play(line, throw_dice);
}

// The ids of an ISDN call change from call to call, so no input could keep hitting them.
void note_latest_call(const sim::TraceLine& line) {
  if (sim::matches("kp 6 61 *", line.text) || sim::matches("kp 6 62 *", line.text)) {
    const auto words = split(line.text, ' ');
    target.define("mp's call", "port " + words[4] + " conn " + words[6]);
  } else if (sim::matches("q931 * tx SETUP ref *", line.text)) {
    constexpr unsigned from_called_side = 0x80;
    const auto words = split(line.text, ' ');
    const unsigned reference = std::stoul(words[5], nullptr, 16) | from_called_side;
    target.define("called end", sim::format("dchan %s say 08 01 %02X", words[1].c_str(), reference));
  }
}

void start(const std::filesystem::path& path) {
  target.read(path.parent_path() / "shared.sections");
  target.read(path);
  journal.open(path.filename().replace_extension("scn"));
  sim::build_cabinet();
  sim::on_trace(note_latest_call);
  play_section("once");
}

void play_input(const uint8_t* next, const uint8_t* end) {
  static unsigned inputs = 0;
  if (inputs++ % inputs_per_round == 0) play_section("each round");
  const Choices choices = [&] { return next != end ? *next++ : 0; };
  while (next != end) play(target.line_of("step", choices), choices);
  play_section("after each input");
}

// A panic of the kernel, a missed expectation and a fault in the target's file all end the run.
int abort_on_failure(const std::function<void()>& work) {
  try {
    work();
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n  the last trace lines:\n%s", failure.what(),
                 sim::script::last_trace_lines().c_str());
    std::abort();
  }
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv) {
  const std::string option = "--target=";
  const std::string first = *argc > 1 ? (*argv)[1] : "";
  if (!first.starts_with(option)) {
    std::fputs("usage: fuzzer --target=FILE [OPTION...]\n", stderr);
    std::exit(EXIT_FAILURE);
  }
  return fuzz::abort_on_failure([&] { fuzz::start(first.substr(option.size())); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::abort_on_failure([=] { fuzz::play_input(data, data + size); });
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

// Any bytes spell valid steps, so a fresh tail is a cheap way to new ones. That makes seeds unnecessary.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned seed) {
  constexpr size_t longest_tail = 64;
  std::minstd_rand dice(seed);
  if (dice() % 2 == 0) return LLVMFuzzerMutate(data, size, max_size);
  const size_t kept = dice() % (size + 1);
  const size_t end = std::min(max_size, kept + 1 + dice() % longest_tail);
  std::generate(data + kept, data + end, dice);
  return end;
}

// The modules have no heap, and the simulator's is not worth the time that close watching takes.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=1:malloc_context_size=0:max_malloc_fill_size=0:detect_leaks=0";
}
