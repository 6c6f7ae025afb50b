// `qp5300 run`: plays a script at full speed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/script/script.h"

namespace sim {

enum ExitStatus { passed = 0, failed = 1, bad_input = 2 };

// Does `work`, and turns what it throws into a message with its place.
ExitStatus attempt(const std::string& place, const std::function<void()>& work);

ExitStatus play_steps(const script::Run& run);

// Every case runs in a process of its own, on fresh modules.
ExitStatus run_script(const std::string& path, const std::vector<script::Run>& runs);

}  // namespace sim
