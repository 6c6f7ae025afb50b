#include "sp_app/maintenance/console/command_line.h"

#include <algorithm>

namespace sp::console {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
char toupper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool take_minus(std::string_view& text) {
  const bool minus = text.starts_with('-');
  if (minus) text.remove_prefix(1);
  return minus;
}

}  // namespace

uint32_t ato_addr_L(std::string_view text) {
  uint32_t value = 0;
  for (const char typed : text) {
    const char c = toupper(typed);
    if (!is_digit(c) && (c < 'A' || c > 'F')) break;
    value = value << 4 | (is_digit(c) ? c - '0' : c - 'A' + 10);
  }
  return value;
}

int32_t decimal_value(std::string_view text) {
  const bool negative = take_minus(text);
  int64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) break;
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

Fraction vxt_ato_gain(std::string_view text) {
  const int sign = take_minus(text) ? -1 : 1;
  Fraction gain;
  bool in_fraction = false;
  for (const char c : text) {
    in_fraction |= c == '.';
    if (!is_digit(c)) continue;
    gain.value = static_cast<int16_t>(gain.value * 10 + sign * (c - '0'));
    if (in_fraction) gain.divisor *= 10;
  }
  return gain;
}

CommandLine::CommandLine(os::ConstBytes text) : legible_(copy(text)) {
  if (legible_) split();
}

bool CommandLine::copy(os::ConstBytes text) {
  size_t length = 0;
  for (const uint8_t byte : os::slice(text, 0, text_size)) {
    if (byte == 0) return true;
    const char c = toupper(static_cast<char>(byte));
    if (!is_digit(c) && !is_capital(c) && c != ' ' && c != '-') return false;
    text_[length++] = c;
  }
  return false;
}

void CommandLine::split() {
  for (size_t begin = 0, end = 0; end < text_size && count_ < most_words; ++end) {
    if (text_[end] != ' ' && text_[end] != '\0') continue;
    if (end > begin) words_[count_++] = {&text_[begin], end - begin};
    begin = end + 1;
  }
}

bool run_command(std::span<const ConsoleCommand> commands, const CommandLine& line, size_t word) {
  const auto command = std::ranges::find_if(
      commands, [&](const ConsoleCommand& row) { return row.word == line[word] && row.accepts(line); });
  if (command == commands.end()) return false;
  command->run(line);
  return true;
}

}  // namespace sp::console
