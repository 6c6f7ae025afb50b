/*
 * Splits script lines into words and converts a word into the value that its kind calls for.
 * parse_value() chooses the converter by the kind's name, and each converter answers with an empty
 * optional instead of throwing when the word does not fit. A Value keeps the word's text and the
 * result in `number`; `first` holds the start of a window or the part of a message id before the
 * slash, and is otherwise 0.
 */
#include "sim/script/values.h"

#include <charconv>

namespace sim::script {
namespace {

using Value = Arguments::Value;

// The whole text must be digits of the base: an empty text, a sign, trailing characters or a
// number beyond 32 bits give nothing.
std::optional<uint32_t> digits(std::string_view text, int base) {
  uint32_t number = 0;
  const auto result = std::from_chars(text.begin(), text.end(), number, base);
  if (result.ec != std::errc{} || result.ptr != text.end()) return std::nullopt;
  return number;
}

// The prefix wins over the base: "10" is 10 or, in base 16, 16, while "0x10" is 16 in both.
std::optional<uint32_t> number(std::string_view text, int base = 10) {
  return text.starts_with("0x") ? digits(text.substr(2), 16) : digits(text, base);
}

// Needs a unit and at least one digit before the point: "200" and ".5s" are refused.
std::optional<Nanoseconds> duration(std::string_view text) {
  static const std::map<std::string_view, Nanoseconds> units{
      {"us", microseconds(1)}, {"ms", milliseconds(1)}, {"s", seconds(1)}, {"min", seconds(60)}};
  // Keeps the product in range: 10,000,000 min are 6 * 10^17 ns, which fits a signed 64-bit
  // number.
  constexpr uint32_t largest_count = 10'000'000;

  const size_t unit_at = std::min(text.find_first_not_of("0123456789."), text.size());
  const size_t point_at = std::min(text.find('.'), unit_at);
  const auto unit = units.find(text.substr(unit_at));
  const auto whole = digits(text.substr(0, point_at), 10);
  if (unit == units.end() || !whole || *whole > largest_count) return std::nullopt;

  Nanoseconds time = *whole * unit->second;
  Nanoseconds weight = unit->second;
  // Adds the decimals in integers. For "1.5s" the weight drops from 1 s to 100 ms, and 5 of these
  // make 1.5 s. Digits below a nanosecond add 0, so "1.2345us" is 1234 ns. Without a point the
  // loop does not run.
  for (size_t i = point_at + 1; i < unit_at; ++i) {
    if (text[i] == '.') return std::nullopt;
    time += (text[i] - '0') * (weight /= 10);
  }
  return time;
}

template <class Number>
std::optional<Value> value(const Word& word, std::optional<Number> last, std::optional<Number> first = 0) {
  if (!first || !last) return std::nullopt;
  return Value{.text = word.text, .first = *first, .number = *last};
}

// "1s..2s" gives first = 1 s and number = 2 s. Equal ends are accepted, reversed ones are not.
std::optional<Value> window(const Word& word) {
  const size_t dots = word.text.find("..");
  if (dots == std::string::npos) return value(word, duration(word.text));
  const auto span = value(word, duration(word.text.substr(dots + 2)), duration(word.text.substr(0, dots)));
  return span && span->first <= span->number ? span : std::nullopt;
}

// "0C/1" gives first = 12 and number = 1. Both halves are hexadecimal without a prefix, so
// "0x0C/1" is refused.
std::optional<Value> message_id(const Word& word) {
  const size_t slash = word.text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto id =
      value(word, digits(word.text.substr(slash + 1), 16), digits(word.text.substr(0, slash), 16));
  return id && id->first <= 0xFF && id->number <= 0xFF ? id : std::nullopt;
}

std::optional<Value> within(const std::string& range, const Word& word) {
  const size_t dots = range.find("..");
  const auto given = number(word.text);
  // An empty optional compares less than any number, so a word that is no number fails the first
  // test.
  if (given < number(range.substr(0, dots)) || given > number(range.substr(dots + 2))) return std::nullopt;
  return value(word, given);
}

std::optional<Value> one_of(const std::string& choices, const Word& word) {
  // Otherwise the word "on|off" would be found whole in the list "on|off".
  if (word.text.find('|') != std::string::npos) return std::nullopt;
  // The bars at both ends force a whole choice to match: "o" is not found in "|on|off|".
  if (('|' + choices + '|').find('|' + word.text + '|') == std::string::npos) return std::nullopt;
  // Choices that are numbers carry their value; others carry 0.
  return Value{.text = word.text, .number = number(word.text).value_or(0)};
}

}  // namespace

std::vector<Word> split_words(const std::string& line) {
  std::vector<Word> words;
  for (size_t at = 0; (at = line.find_first_not_of(" \t", at)) != std::string::npos;) {
    // A quote counts only at the start of a word and only if it is closed; otherwise it is an
    // ordinary character of the word.
    const size_t closing = line[at] == '"' ? line.find('"', at + 1) : std::string::npos;
    if (closing != std::string::npos) {
      words.push_back({line.substr(at + 1, closing - at - 1), true, at});
      // The next word may follow the closing quote without a blank.
      at = closing + 1;
    } else {
      const size_t end = std::min(line.find_first_of(" \t", at), line.size());
      words.push_back({line.substr(at, end - at), false, at});
      at = end;
    }
  }
  return words;
}

std::optional<Value> parse_value(const std::string& kind, const Word& word) {
  if (kind.empty()) return value(word, number(word.text));
  if (kind == "hex") return value(word, number(word.text, 16));
  if (kind == "time") return value(word, duration(word.text));
  if (kind == "window") return window(word);
  if (kind == "id") return message_id(word);
  if (kind == "word") return Value{.text = word.text};
  // Named kinds are tested first; what remains is a range such as 1..8 or a list of choices.
  // "text" and "bytes" must not be passed here, as they would be taken for choices.
  if (kind.find("..") != std::string::npos) return within(kind, word);
  return one_of(kind, word);
}

std::string describe_kind(const std::string& kind) {
  static const std::map<std::string, std::string> descriptions{{"", "a number"},
                                                               {"hex", "a hexadecimal number"},
                                                               {"time", "a time such as 200ms"},
                                                               {"window", "a time such as 200ms or 1s..2s"},
                                                               {"id", "a message id such as 0C/1"},
                                                               {"word", "a word"},
                                                               {"text", "a text"},
                                                               {"bytes", "hexadecimal bytes"}};
  const auto found = descriptions.find(kind);
  return found == descriptions.end() ? kind : found->second;
}

// On false, `bytes` is unchanged. Quoted characters go in without a terminator; an unquoted "1FF"
// is refused as too large for a byte.
bool append_bytes(const Word& word, std::vector<uint8_t>& bytes) {
  if (word.quoted) {
    bytes.insert(bytes.end(), word.text.begin(), word.text.end());
    return true;
  }
  const auto byte = number(word.text, 16);
  if (!byte || *byte > 0xFF) return false;
  bytes.push_back(*byte);
  return true;
}

}  // namespace sim::script
