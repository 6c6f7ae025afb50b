// Turns a seed into a script. See docs/soak.md.
#pragma once

#include <string>
#include <vector>

namespace soak {

struct Plan {
  std::vector<std::string> trouble;   // start-up, then traffic and faults until each has run its course
  std::vector<std::string> recovery;  // the MP's restart, and a call on every line
};

Plan make_plan(unsigned seed, unsigned minutes);

}  // namespace soak
