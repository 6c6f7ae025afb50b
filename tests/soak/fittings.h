// What can be fitted in the cabinet, and the lines that it brings.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace soak {

// The generator's raw output is the same in every library; that of the distributions is not.
class Dice {
 public:
  explicit Dice(unsigned seed) : generator_(seed) {}

  unsigned below(size_t limit) { return generator_() % limit; }
  bool one_in(unsigned cases) { return below(cases) == 0; }
  const auto& one_of(const auto& things) { return things[below(std::size(things))]; }

 private:
  std::mt19937 generator_;
};

// A universal card holds a module in each place, each with the ports of its place.
constexpr unsigned module_places = 3;
constexpr unsigned ports_per_module = 4;

// `kind` and `chip` name sections of stories.txt.
struct Line {
  unsigned slot;
  unsigned port;
  std::string kind;
  std::string chip;

  bool operator==(const Line&) const = default;
};

inline bool is_station(const Line& line) { return line.kind == "station" || line.kind == "vxt station"; }

struct Fitting {
  std::string card = "empty";  // as the `slot` command takes it
  std::vector<Line> lines;
};

Fitting choose_fitting(unsigned slot, Dice& dice);

bool has_vinetic(const Fitting& fitting);
// The chip of the line at a port of the fitting, or nothing.
std::string chip_at(const Fitting& fitting, unsigned port);

}  // namespace soak
