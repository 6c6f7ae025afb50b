// Platform services that a script has made to fail, each named by a kind and a pattern of instances.
#pragma once

#include <string>
#include <string_view>

namespace sim {

void set_failing(const std::string& kind, const std::string& pattern, bool failing);
bool is_failing(std::string_view kind, std::string_view instance);

}  // namespace sim
