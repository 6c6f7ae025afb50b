/*
 * Holds pairs of a kind and a pattern; a service fails when a pair has exactly its kind and a
 * pattern that matches the instance.
 */
#include "sim/kernel/faults.h"

#include <algorithm>
#include <set>

#include "sim/kernel/pattern.h"

namespace sim {
namespace {
std::set<std::pair<std::string, std::string>> faults;
}

void set_failing(const std::string& kind, const std::string& pattern, bool failing) {
  if (failing) {
    faults.emplace(kind, pattern);
  } else {
    // Removes only the identical pattern: clearing "a" leaves "*" in force.
    faults.erase({kind, pattern});
  }
}

bool is_failing(std::string_view kind, std::string_view instance) {
  return std::any_of(faults.begin(), faults.end(), [&](const auto& fault) {
    return fault.first == kind && matches(fault.second, instance);
  });
}

}  // namespace sim
