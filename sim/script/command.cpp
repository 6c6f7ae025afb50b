/*
 * Matches script lines against the registered forms. define parses a form into terms once;
 * parse_command then tries the forms in the order of their definition, and the first that takes
 * the whole line supplies the handler and the arguments. One Matcher serves all forms for a line,
 * so when none fits, its error names what was expected at the furthest word reached.
 */
#include "sim/script/command.h"

#include <algorithm>
#include <set>
#include <span>

#include "sim/script/values.h"

namespace sim::script {
namespace {

struct Term {
  std::string name;
  std::optional<std::string> kind;  // none for a plain word
  size_t optional_terms = 0;        // on the first term of [ ... ]: how many it has

  bool starts_named_option() const { return optional_terms > 0 && !kind; }
};

struct Form {
  std::string text;
  std::string purpose;
  std::vector<Term> terms;
  Handler handler;

  bool may_begin_with(const Word& word) const {
    return terms.front().kind || terms.front().name == word.text;
  }
};

std::vector<Form> forms;

// "line <port> dial <digits:word> [at <rate:10|20>]" becomes six terms. The group starts at index
// 4, so `at` gets optional_terms 6 - 4 = 2, and the others keep 0.
std::vector<Term> parse_form(const std::string& form) {
  std::vector<Term> terms;
  size_t group = 0;
  for (const Word& word : split_words(form)) {
    std::string text = word.text;
    if (text.starts_with('[')) group = terms.size();
    const bool closes = text.ends_with(']');
    std::erase_if(text, [](char c) { return c == '[' || c == ']' || c == '>'; });
    if (text.starts_with('<')) {
      // Without a colon, as in <port>, the kind is an empty string, which still marks the term as
      // a value.
      const size_t colon = std::min(text.find(':'), text.size());
      terms.push_back({text.substr(1, colon - 1), text.substr(std::min(colon + 1, text.size()))});
    } else {
      terms.push_back({text});
    }
    if (closes) terms[group].optional_terms = terms.size() - group;
  }
  return terms;
}

// Tries forms on one line, and remembers what would have let the most promising ones go on.
class Matcher {
 public:
  // Keeps a reference, so the line must outlive the matcher.
  explicit Matcher(const std::string& line) : line_(line), words_(split_words(line)) {}

  std::optional<Arguments> match(const Form& form) {
    if (words_.empty() || !form.may_begin_with(words_.front())) return std::nullopt;
    at_ = 0;
    Arguments arguments;
    for (Terms terms = form.terms; !terms.empty();) {
      const bool named = terms[0].starts_named_option();
      if (!(named ? take_named_options(terms, arguments) : take_group(terms, arguments))) return std::nullopt;
    }
    if (at_ == words_.size()) return arguments;
    miss("the end of the line");
    return std::nullopt;
  }

  std::string error() const {
    const std::string found = furthest_ < words_.size() ? "'" + words_[furthest_].text + "'" : "nothing";
    if (furthest_ == 0) return "expected a command, found " + found;
    std::string wanted;
    for (const std::string& item : expected_) wanted += (wanted.empty() ? "" : " or ") + item;
    return "expected " + wanted + ", found " + found;
  }

 private:
  using Terms = std::span<const Term>;

  // One term, or all of a [ ... ], off the front of `terms`. False when the line does not fit.
  bool take_group(Terms& terms, Arguments& arguments) {
    const Terms group = terms.first(std::max<size_t>(terms[0].optional_terms, 1));
    terms = terms.subspan(group.size());
    for (const Term& term : group) {
      const auto value = take(term);
      // Only the first term of a group carries optional_terms, so a group may be absent but not
      // half given: `at` without its rate fails the form.
      if (!value) return term.optional_terms > 0;
      // A plain word does not overwrite a value of the same name.
      if (term.kind || !arguments.has(term.name)) arguments.set(term.name, *value);
    }
    return true;
  }

  // Neighbouring options that begin with a plain word may come in any order.
  bool take_named_options(Terms& terms, Arguments& arguments) {
    std::vector<Terms> left;
    for (; !terms.empty() && terms[0].starts_named_option(); terms = terms.subspan(left.back().size())) {
      left.push_back(terms.first(terms[0].optional_terms));
    }
    for (auto option = left.begin(); option != left.end();) {
      const size_t before = at_;
      if (Terms group = *option; !take_group(group, arguments)) return false;
      // An unmoved at_ means that the option is not at this place in the line.
      if (at_ == before) {
        ++option;
      } else {
        left.erase(option);
        // An option passed over before may fit now, so the search starts again at the front. With
        // [a] [b] and the line "b a", b is taken first and a on the second pass. The assignment
        // also replaces the iterator that erase made invalid.
        option = left.begin();
      }
    }
    return true;
  }

  std::optional<Arguments::Value> take(const Term& term) {
    std::optional<Arguments::Value> value;
    if (term.kind == "bytes") {
      value.emplace();
      while (at_ < words_.size() && append_bytes(words_[at_], value->bytes)) ++at_;
      // Bytes fit even when there are none, so this notes that more could have come, in case the
      // next term fails here.
      miss(describe_kind("bytes"));
      return value;
    }
    if (at_ < words_.size()) {
      const Word& word = words_[at_];
      if (term.kind == "text") {
        at_ = words_.size();
        return Arguments::Value{.text = line_.substr(word.column)};
      }
      if (term.kind) value = parse_value(*term.kind, word);
      if (!term.kind && word.text == term.name) value = Arguments::Value{.text = word.text};
    }
    if (value) {
      ++at_;
    } else if (at_ > 0 && at_ >= furthest_) {
      // Misses on the first word are not noted, which leaves furthest_ at 0 and lets error() ask
      // for a command.
      miss(term.kind ? term.name + " (" + describe_kind(*term.kind) + ")" : "'" + term.name + "'");
    }
    return value;
  }

  void miss(const std::string& wanted) {
    // A miss further along discards the earlier ones; those at the same word gather in the set,
    // without duplicates.
    if (at_ > furthest_) expected_.clear();
    furthest_ = std::max(furthest_, at_);
    if (at_ == furthest_) expected_.insert(wanted);
  }

  const std::string& line_;
  std::vector<Word> words_;
  size_t at_ = 0;
  size_t furthest_ = 0;
  std::set<std::string> expected_;
};

}  // namespace

void define(const std::string& form, const std::string& purpose, Handler handler) {
  forms.push_back({form, purpose, parse_form(form), std::move(handler)});
}

Command parse_command(const std::string& line) {
  Matcher matcher(line);
  for (const Form& form : forms) {
    if (auto arguments = matcher.match(form)) return {form.handler, std::move(*arguments)};
  }
  throw BadScript(matcher.error());
}

std::string describe_commands() {
  std::set<std::string> entries;
  // The set sorts the entries and merges identical ones.
  for (const Form& form : forms) entries.insert("  " + form.text + "\n      " + form.purpose + "\n");
  std::string text;
  for (const std::string& entry : entries) text += entry;
  return text;
}

}  // namespace sim::script
