// A script file: an optional table of cases, and one command on each line.
#pragma once

#include <string>
#include <vector>

#include "sim/script/command.h"

namespace sim::script {

struct Step {
  std::string place;  // "file:line"
  Command command;
};

struct Run {
  std::string label;  // its row of the table; empty without one
  std::vector<Step> steps;
};

// One run for each case. Throws BadScript with the place of the first bad line.
std::vector<Run> read_script(const std::string& path);

// A comment starts at a # that begins the line or stands alone.
std::string without_comment(const std::string& line);

}  // namespace sim::script
