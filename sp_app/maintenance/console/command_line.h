// A line typed at the console: its words, their numbers, and the tables in which commands are looked up.
#pragma once

#include <array>
#include <string_view>

#include "os/bytes.h"

namespace sp::console {

// The hexadecimal digits at the start of the text.
uint32_t ato_addr_L(std::string_view text);

// A sign and the decimal digits at the start of the text. What does not fit gives the nearest limit.
int32_t decimal_value(std::string_view text);

// -3.5 is -35 over 10. Characters that belong to no number are skipped.
struct Fraction {
  int16_t value = 0;
  uint16_t divisor = 1;
};
Fraction vxt_ato_gain(std::string_view text);

class CommandLine {
 public:
  static constexpr size_t text_size = 24;  // with the terminator
  static constexpr size_t most_words = 10;

  // Takes the text in capitals. It may hold letters, digits, blanks and '-', and must be terminated.
  explicit CommandLine(os::ConstBytes text);
  CommandLine(const CommandLine&) = delete;  // the words point into the object
  CommandLine& operator=(const CommandLine&) = delete;

  bool is_legible() const { return legible_; }
  size_t count() const { return count_; }

  // Word 0 is the command. A word that the line does not give is empty, and as a number 0.
  std::string_view operator[](size_t word) const { return words_[word]; }
  uint8_t hex8(size_t word) const { return ato_addr_L(words_[word]); }
  uint16_t hex16(size_t word) const { return ato_addr_L(words_[word]); }
  int32_t dec(size_t word) const { return decimal_value(words_[word]); }
  uint8_t dec8(size_t word) const { return dec(word); }

  // E enables and D disables.
  bool enables(size_t word) const { return words_[word] == "E"; }
  bool is_switch(size_t word) const { return enables(word) || words_[word] == "D"; }

 private:
  bool copy(os::ConstBytes text);
  void split();

  std::array<char, text_size> text_{};
  std::array<std::string_view, most_words> words_{};
  size_t count_ = 0;
  bool legible_;
};

struct ConsoleCommand {
  std::string_view word;
  bool (*accepts)(const CommandLine& line);
  void (*run)(const CommandLine& line);
};

// Guards. The counts include the command word.
template <size_t Words>
bool at_least(const CommandLine& line) {
  return line.count() >= Words;
}
template <size_t Words>
bool exactly(const CommandLine& line) {
  return line.count() == Words;
}
inline bool always(const CommandLine& /*line*/) { return true; }

// Runs the first command that has the line's word number `word` and accepts the line, if there is one.
bool run_command(std::span<const ConsoleCommand> commands, const CommandLine& line, size_t word);

}  // namespace sp::console
