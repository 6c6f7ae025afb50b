// The card families, and what keeps every line of each busy.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/rtos.h"

namespace bench {

// What the time from a step's command to its answer counts as.
enum class Delay { not_timed, off_hook, command };

// A script command that is given for all lines at the same moment. Each must then show the answer in the
// trace before the step is over.
struct Step {
  std::string command;
  std::string answer;
  Nanoseconds duration = 0;
  Delay delay = Delay::not_timed;
};

// The values of the $names in the commands and answers.
using Names = std::map<std::string, std::string>;

struct Traffic {
  Names (*names)(unsigned slot, unsigned line, unsigned round);
  std::vector<std::string> wiring;  // for each line, before the modules are loaded
  std::vector<Step> round;
};

struct Family {
  std::string card;  // in both slots
  unsigned lines;    // of one card
  Traffic traffic;
};

std::vector<Family> families();

}  // namespace bench
