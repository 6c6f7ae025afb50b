#pragma once

#include <string_view>

namespace sim {

// `*` stands for any run of characters and `?` for one. A run of blanks counts as one blank, and a
// pattern that ends in " *" also matches a text that ends before that blank.
bool matches(std::string_view pattern, std::string_view text);

}  // namespace sim
