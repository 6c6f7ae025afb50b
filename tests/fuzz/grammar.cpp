/*
 * Reads named sections of script lines and turns a line into a finished command, with the caller's
 * bytes deciding every choice. fill() replaces each gap through fill_gap(), which may pick a line
 * of another section and fill that in turn. Counts for braces are put in last. The same bytes give
 * the same text as long as the sections are unchanged.
 */
#include "tests/fuzz/grammar.h"

#include <fstream>
#include <sstream>

#include "sim/kernel/trace.h"
#include "sim/script/script.h"
#include "sim/script/values.h"

namespace fuzz {
namespace {

using sim::script::BadScript;

constexpr size_t none = std::string::npos;

// From 0 to `last`, for as few bytes as that takes.
unsigned choose(unsigned last, const Choices& choices) {
  unsigned number = 0;
  // For a last of 5, one byte is taken, and 200 gives 200 % 6 = 2. A last of 300 takes two bytes,
  // and a last of 0 takes none.
  for (unsigned rest = last; rest > 0; rest >>= 8) number = number << 8 | choices();
  return number % (last + 1);
}

// The list must not be empty. Sections meet this, as read() creates one only with its first line.
const std::string& one_of(const std::vector<std::string>& texts, const Choices& choices) {
  return texts.at(choose(texts.size() - 1, choices));
}

std::string number_within(const std::string& first, const std::string& last, const Choices& choices) {
  const unsigned lowest = std::stoul(first, nullptr, 0);
  const unsigned number = lowest + choose(std::stoul(last, nullptr, 0) - lowest, choices);
  // The first bound sets the notation: 0x10..0x1F with byte 37 gives 0x10 + 5, written as 15
  // without the prefix.
  return sim::format(first.starts_with("0x") ? "%02X" : "%u", number);
}

// Puts their count in front of the bytes in each pair of braces, the innermost first.
std::string with_counts(std::string text) {
  // No brace opens after the last '{', so the next '}' belongs to it. In {01 {02 03}} the inner
  // pair gets count 2, and the outer one then counts 4 bytes.
  for (size_t open = 0; (open = text.rfind('{')) != none;) {
    const size_t close = text.find('}', open);
    std::vector<uint8_t> bytes{0};
    for (const auto& word : sim::script::split_words(text.substr(open + 1, close - open - 1))) {
      if (!sim::script::append_bytes(word, bytes)) throw BadScript("expected a byte, found " + word.text);
    }
    bytes.front() = bytes.size() - 1;
    text.replace(open, close + 1 - open, sim::hex(bytes));
  }
  return text;
}

}  // namespace

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::istringstream stream(text + separator);
  for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
  return pieces;
}

void Grammar::read(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw BadScript("cannot read " + path);
  std::string name;
  for (std::string line; std::getline(file, line);) {
    line = sim::script::without_comment(line);
    if (line.starts_with('[')) {
      name = line.substr(1, line.find(']') - 1);
    } else if (line.find_first_not_of(' ') != none) {
      // A section that occurs again, even in another file, grows; define() replaces it instead.
      sections_[name].push_back(line);
    }
  }
}

const std::vector<std::string>& Grammar::section(const std::string& name) const {
  const auto found = sections_.find(name);
  if (found == sections_.end()) throw BadScript("expected a section [" + name + "]");
  return found->second;
}

const std::string& Grammar::line_of(const std::string& name, const Choices& choices) const {
  return one_of(section(name), choices);
}

std::string Grammar::fill(const std::string& text, const Choices& choices) const {
  std::string filled;
  size_t at = 0;
  for (size_t open = 0; (open = text.find('<', at)) != none;) {
    const size_t close = text.find('>', open);
    if (close == none) throw BadScript("expected a '>' in: " + text);
    filled += text.substr(at, open - at);
    filled += fill_gap(text.substr(open + 1, close - open - 1), choices);
    at = close + 1;
  }
  // Only now is the length of the filled gaps known. Braces must pair up within a line, as each
  // line is counted by itself.
  return with_counts(filled + text.substr(at));
}

std::string Grammar::fill_gap(const std::string& gap, const Choices& choices) const {
  // The star is tested first, so a|b*3 gives up to three picks, each made anew. Alternatives are
  // literal text and are not filled further.
  if (const size_t star = gap.find('*'); star != none) {
    std::string repeated;
    for (unsigned left = choose(std::stoul(gap.substr(star + 1)), choices); left > 0; --left)
      repeated += ' ' + fill_gap(gap.substr(0, star), choices);
    return repeated;
  }
  if (gap.find('|') != none) return one_of(split(gap, '|'), choices);
  if (const size_t dots = gap.find(".."); dots != none)
    return number_within(gap.substr(0, dots), gap.substr(dots + 2), choices);
  // A section's first line must not lead back to the section: once the choices give only 0, the
  // recursion would not end.
  return fill(line_of(gap, choices), choices);
}

}  // namespace fuzz
