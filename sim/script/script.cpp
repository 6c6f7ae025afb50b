/*
 * Turns a script file into runs of parsed commands. read_lines() strips comments and blank lines
 * but keeps each line's place, take_cases() removes the optional table from the front, and
 * make_run() fills in the `$` names and parses the remaining lines once for each row. Errors leave
 * as BadScript with the place in front.
 */
#include "sim/script/script.h"

#include <fstream>

#include "sim/script/values.h"

namespace sim::script {
namespace {

struct Line {
  std::string place;
  std::string text;
};

using Case = std::map<std::string, std::string>;

BadScript bad(const Line& line, const std::string& what) { return BadScript(line.place + ": " + what); }

std::vector<Line> read_lines(const std::string& path) {
  std::ifstream file(path);
  std::vector<Line> lines;
  // Blank and comment lines are counted too, so places agree with the file.
  size_t number = 0;
  for (std::string text; std::getline(file, text);) {
    const Line line{path + ":" + std::to_string(++number), without_comment(text)};
    if (!line.text.empty()) lines.push_back(line);
  }
  // A file that did not open fails without reaching its end, while an empty file does reach it and
  // passes.
  if (!file.eof()) throw BadScript(path + ": cannot be read");
  return lines;
}

// Takes the table off the front of the lines.
std::vector<Case> take_cases(std::vector<Line>& lines) {
  // One empty row stands for "no table", so the script still makes one run.
  if (lines.empty() || split_words(lines[0].text)[0].text != "cases") return {Case{}};
  const std::vector<Word> heading = split_words(lines[0].text);
  // The word "cases" itself is not a column: "cases speed level" has two.
  const size_t columns = heading.size() - 1;
  std::vector<Case> cases;
  for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
    if (line->text == "end") {
      if (cases.empty()) throw bad(*line, "expected a row of cases");
      lines.erase(lines.begin(), line + 1);
      return cases;
    }
    const std::vector<Word> cells = split_words(line->text);
    if (cells.size() != columns) throw bad(*line, "expected " + std::to_string(columns) + " values or 'end'");
    Case& row = cases.emplace_back();
    for (size_t i = 0; i < columns; ++i) row[heading[i + 1].text] = cells[i].text;
  }
  throw bad(lines[0], "expected 'end' after the cases");
}

// The name is the longest run of lower-case letters, digits and underscores. With t = 200ms, "wait
// $t" becomes "wait 200ms"; a `$` without a name stays as it is.
std::string substitute(const Line& line, const Case& row) {
  std::string text = line.text;
  for (size_t at = 0; (at = text.find('$', at)) != std::string::npos;) {
    const size_t end =
        std::min(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_", at + 1), text.size());
    const std::string name = text.substr(at + 1, end - at - 1);
    if (name.empty()) {
      ++at;
      continue;
    }
    if (!row.contains(name)) throw bad(line, "expected a column of the cases, found '$" + name + "'");
    text.replace(at, end - at, row.at(name));
    // Continues behind the inserted value, so a `$` inside a cell is not expanded again.
    at += row.at(name).size();
  }
  // A cell can bring in a # or leave the line blank; make_run() skips a line that ends up empty.
  return without_comment(text);
}

Run make_run(const std::vector<Line>& lines, const Case& row) {
  Run run;
  // A Case is a sorted map, so the label lists columns by name, not in the order of the heading.
  for (const auto& cell : row) run.label += (run.label.empty() ? "" : ", ") + cell.first + " " + cell.second;
  for (const Line& line : lines) {
    const std::string text = substitute(line, row);
    if (text.empty()) continue;
    try {
      run.steps.push_back({line.place, parse_command(text)});
    } catch (const BadScript& error) {
      throw bad(line, error.what());
    }
  }
  return run;
}

}  // namespace

std::vector<Run> read_script(const std::string& path) {
  std::vector<Line> lines = read_lines(path);
  std::vector<Run> runs;
  for (const Case& row : take_cases(lines)) runs.push_back(make_run(lines, row));
  return runs;
}

std::string without_comment(const std::string& line) {
  constexpr const char* blanks = " \t\r";
  std::string text = line;
  for (const Word& word : split_words(line)) {
    const bool first = word.column == line.find_first_not_of(blanks);
    // In "note #5 ok" the # neither stands alone nor begins the line, so it stays. A quoted "#"
    // stays as well.
    if (word.quoted || !(word.text == "#" || (first && word.text.starts_with('#')))) continue;
    text.resize(word.column);
    break;
  }
  // On an all-blank line npos + 1 wraps to 0, and everything is erased.
  text.erase(text.find_last_not_of(blanks) + 1);
  return text.erase(0, text.find_first_not_of(blanks));
}

}  // namespace sim::script
