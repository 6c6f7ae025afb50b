// A target's file: named sections of script lines with gaps, which bytes fill. See docs/fuzzing.md.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

// Gives the byte for the next choice. A 0 takes the first of the alternatives.
using Choices = std::function<uint8_t()>;

// Throws sim::script::BadScript about a fault in the file.
class Grammar {
 public:
  void read(const std::string& path);
  void define(const std::string& name, const std::string& text) { sections_[name] = {text}; }

  bool has(const std::string& name) const { return sections_.contains(name); }
  const std::vector<std::string>& section(const std::string& name) const;
  const std::string& line_of(const std::string& name, const Choices& choices) const;
  std::string fill(const std::string& text, const Choices& choices) const;

 private:
  std::string fill_gap(const std::string& gap, const Choices& choices) const;

  std::map<std::string, std::vector<std::string>> sections_;
};

std::vector<std::string> split(const std::string& text, char separator);

}  // namespace fuzz
