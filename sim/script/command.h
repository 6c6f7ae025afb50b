// Script commands. Each is defined by its form, for example
//
//     define("line <port> dial <digits:word> [at <rate:10|20>]", "dials by pulses", handler);
//
// Plain words stand for themselves, [ ... ] is optional, and <name:kind> is a value:
//
//     <name>         a number, decimal or with 0x     <name:1..8>   the same within a range
//     <name:hex>     a hexadecimal number             <name:a|b>    one of these words
//     <name:time>    200ms, 1.5s, 50us or 2min        <name:word>   any word, or a "quoted text"
//     <name:window>  a time, or 1s..2s                <name:text>   the rest of the line
//     <name:id>      a message id and sub-id, 0C/1    <name:bytes>  hexadecimal bytes and "texts", or none
//
// Options that begin with a plain word may come in any order.
// Many forms may share their first words. A script is checked against them before it runs.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtos.h"

namespace sim::script {

// The script asks for something that cannot be done. Throw only from a command's handler.
struct BadScript : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The system did not do what the script expects.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Arguments {
 public:
  struct Value {
    std::string text;
    int64_t first = 0;  // of a window or an id
    int64_t number = 0;
    std::vector<uint8_t> bytes;
  };

  // Whether an optional value or plain word was given.
  bool has(const std::string& name) const { return values_.contains(name); }

  uint32_t number(const std::string& name) const { return (*this)[name].number; }
  uint32_t number(const std::string& name, uint32_t fallback) const {
    return has(name) ? number(name) : fallback;
  }
  Nanoseconds time(const std::string& name) const { return (*this)[name].number; }
  const std::string& word(const std::string& name) const { return (*this)[name].text; }
  bool is(const std::string& name, const char* choice) const { return has(name) && word(name) == choice; }
  const std::vector<uint8_t>& bytes(const std::string& name) const { return (*this)[name].bytes; }

  const Value& operator[](const std::string& name) const { return values_.at(name); }
  void set(const std::string& name, Value value) { values_[name] = std::move(value); }

 private:
  std::map<std::string, Value> values_;
};

using Handler = std::function<void(const Arguments&)>;

void define(const std::string& form, const std::string& purpose, Handler handler);

struct Command {
  Handler handler;
  Arguments arguments;
};

// Throws BadScript, saying what was expected where the line goes wrong.
Command parse_command(const std::string& line);

// Every form with its purpose, sorted.
std::string describe_commands();

}  // namespace sim::script
