/*
 * Compares a text with a pattern in stages: a cheap test of the literal start, then a glob match
 * on copies with their blanks squeezed.
 */
#include "sim/kernel/pattern.h"

#include <string>

namespace sim {
namespace {

std::string squeezed(std::string_view text) {
  std::string result;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank || !result.ends_with(' ')) result += blank ? ' ' : c;
  }
  return result;
}

bool glob(std::string_view pattern, std::string_view text) {
  size_t p = 0;
  size_t behind_star = std::string_view::npos;
  size_t retry = 0;
  for (size_t t = 0; t < text.size();) {
    if (p < pattern.size() && pattern[p] == '*') {
      behind_star = ++p;
      retry = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (behind_star != std::string_view::npos) {
      // Lets the latest star take one more character and tries again. With "a*bc" and "abbc" the
      // star first takes nothing, fails at the second b, then takes one b and matches.
      p = behind_star;
      t = ++retry;
    } else {
      return false;
    }
  }
  // The text is used up, so only stars may be left.
  return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

}  // namespace

bool matches(std::string_view pattern, std::string_view text) {
  // Most lines already differ in the first word.
  if (!text.starts_with(pattern.substr(0, pattern.find_first_of("*? \t")))) return false;
  const std::string wanted = squeezed(pattern);
  const std::string seen = squeezed(text);
  return glob(wanted, seen) || (wanted.ends_with(" *") && glob(wanted, seen + ' '));
}

}  // namespace sim
