// `qp5300 serve`: the cabinet in real time, with the MP's FIFOs as named pipes under `root`.
#pragma once

#include "sim/program/run.h"

namespace sim {

ExitStatus serve_script(const script::Run& run, const std::string& root);

}  // namespace sim
