/*
 * Plays one script file against the simulated cabinet, with the libpri and tshark commands added,
 * and prints each trace line.
 */
#include <cstdio>

#include "sim/cabinet.h"
#include "sim/kernel/trace.h"
#include "sim/program/run.h"
#include "sim/script/player.h"
#include "tests/interop/peers.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: interop FILE\n", stderr);
    return sim::bad_input;
  }
  sim::build_cabinet();
  interop::install_libpri();
  interop::install_capture();
  sim::script::set_strict(true);
  sim::on_trace([](const sim::TraceLine& line) { std::puts(line.with_time().c_str()); });

  std::vector<sim::script::Run> runs;
  const auto status = sim::attempt("interop", [&] { runs = sim::script::read_script(argv[1]); });
  // A script that cannot be read ends here with that status, before any step is played.
  return status == sim::passed ? sim::run_script(argv[1], runs) : status;
}
