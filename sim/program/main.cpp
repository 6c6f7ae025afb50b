/*
 * Turns the command line into an action and an exit status. parse_options reads the words in
 * order; execute answers --help and `commands` first, and has check_complete judge what is left
 * before it reads the script. main prints a BadScript from these steps and returns bad_input.
 * --trace and --strict take effect while they are parsed, so Options has no fields for them.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "sim/cabinet.h"
#include "sim/kernel/trace.h"
#include "sim/program/run.h"
#include "sim/program/serve.h"
#include "sim/script/player.h"

namespace {

// This is a printf format: its one %s receives the topic names, and a literal percent sign would
// have to be doubled.
constexpr const char* usage = R"(Runs the QP5300 line processor on a simulated cabinet.

  qp5300 run FILE [OPTION...]               play a script at full speed and print the trace
  qp5300 serve FILE --root DIR [OPTION...]  play it in real time, then take commands from standard input
                                            until a signal; the MP's FIFOs are named pipes under DIR
  qp5300 commands                           list the script commands
  qp5300 --help

  --trace TOPIC   also print the lines of a topic: %s
  --strict        fail when a hardware model complains about an access
  --quiet         print no trace

Exit status: 0 passed, 1 an expectation failed, 2 bad script or option.
)";

struct Options {
  std::string mode;
  std::string file;
  std::string root;
  bool help = false;
  bool quiet = false;
};

[[noreturn]] void reject(const std::string& what) {
  throw sim::script::BadScript("qp5300: " + what + " (see qp5300 --help)");
}

void check_complete(const Options& options) {
  if (options.mode != "run" && options.mode != "serve") reject("expected run, serve or commands");
  if (options.file.empty()) reject("expected a script file after " + options.mode);
  if (options.mode == "serve" && options.root.empty()) reject("expected --root DIR with serve");
  if (options.mode == "run" && !options.root.empty()) reject("--root goes with serve");
}

Options parse_options(const std::vector<std::string>& words) {
  Options options;
  for (auto word = words.begin(); word != words.end(); ++word) {
    const auto value = [&] {
      // Here `word` still points at the option, so the message names it. The return then steps
      // onto the value, and the loop's own ++ moves past it.
      if (word + 1 == words.end()) reject("expected a value after " + *word);
      return *++word;
    };
    if (*word == "--help" || *word == "-h") {
      options.help = true;
    } else if (*word == "--root") {
      options.root = value();
    } else if (*word == "--trace") {
      if (!sim::Topic::set(value(), true)) reject("expected " + sim::Topic::names() + " after --trace");
    } else if (*word == "--strict") {
      sim::script::set_strict(true);
    } else if (*word == "--quiet") {
      options.quiet = true;
    } else if (word->starts_with('-') || !options.file.empty()) {
      // Reached by an unknown option or by a third plain word, as the first two fill mode and file
      // in that order.
      reject("unexpected '" + *word + "'");
    } else {
      (options.mode.empty() ? options.mode : options.file) = *word;
    }
  }
  return options;
}

int execute(const Options& options) {
  if (options.help) {
    std::printf(usage, sim::Topic::names().c_str());
    return sim::passed;
  }
  if (options.mode == "commands") {
    std::fputs(sim::script::describe_commands().c_str(), stdout);
    return sim::passed;
  }
  check_complete(options);
  const auto runs = sim::script::read_script(options.file);
  if (!options.quiet) sim::on_trace([](const sim::TraceLine& line) { std::puts(line.with_time().c_str()); });
  if (options.mode == "run") return sim::run_script(options.file, runs);
  // Several cases need a fresh process each, which run_script gives them and serve_script does
  // not.
  if (runs.size() > 1) throw sim::script::BadScript(options.file + ": expected a single case to serve");
  return sim::serve_script(runs.front(), options.root);
}

}  // namespace

int main(int argc, char** argv) {
  sim::build_cabinet();
  try {
    // The range starts at argv + 1 to leave out the program's name.
    return execute(parse_options({argv + 1, argv + argc}));
  } catch (const sim::script::BadScript& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return sim::bad_input;
  }
}
