// The words of a script line, and the kinds of value that they spell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/script/command.h"

namespace sim::script {

struct Word {
  std::string text;  // without its quotes
  bool quoted = false;
  size_t column = 0;
};

std::vector<Word> split_words(const std::string& line);

// For the kinds that take exactly one word.
std::optional<Arguments::Value> parse_value(const std::string& kind, const Word& word);
std::string describe_kind(const std::string& kind);

// Appends a hexadecimal byte or the characters of a quoted text.
bool append_bytes(const Word& word, std::vector<uint8_t>& bytes);

}  // namespace sim::script
