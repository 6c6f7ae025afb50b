// Turns a seed into a script. See docs/soak.md.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace soak {

struct Plan {
  std::vector<std::string> trouble;         // start-up, then traffic and faults until each has run its course
  std::vector<std::string> recovery;        // the MP's restart, and a call on every line
  std::map<std::string, unsigned> checked;  // how many of each thing the run holds to be right
  std::map<std::string, unsigned> left_out;  // and how many it leaves out, by what
};

Plan make_plan(unsigned seed, unsigned minutes);

}  // namespace soak
