/*
 * Draws a random but repeatable fitting for a slot from fixed tables of hardware. The slot picks
 * the table, the dice pick the entries, and `add` turns each entry into its name and its numbered
 * lines. The draws depend on the order of the calls and on the size and order of the tables, so a
 * change to either gives a seed another cabinet.
 */
#include "tests/soak/fittings.h"

#include <algorithm>

namespace soak {
namespace {

struct Lines {
  unsigned count = 0;
  const char* kind = "";
  const char* chip = "no chip";
  // How far apart the first ports of neighbouring lines lie: 2 where a line takes a pair.
  unsigned ports_each = 1;
};

struct Hardware {
  const char* name;
  Lines first;
  Lines second;
};

constexpr Lines phones(unsigned count) { return {count, "phone", "qdasl"}; }

// An entry with a name alone brings no lines, as its counts stay 0. A name may stand twice with
// other lines, and each entry is drawn with equal chance.
constexpr Hardware cards[] = {
    {"slc8", {8, "station"}},
    {"slc16", {16, "station"}},
    {"slac8", {8, "station", "codec"}},
    {"slac16", {16, "station", "codec"}},
    {"vxt8", {8, "vxt station", "vxt"}},
    {"vxt16", {16, "vxt station", "vxt"}},
    {"dli8", {4, "phone pair", "qdasl", 2}, {4, "phone pair with voice mail", "pair voice mail qdasl", 2}},
    {"dli16", phones(16)},
    {"hybrid-slc", {8, "station"}, phones(8)},
    {"hybrid-slac", {8, "station", "hybrid codec"}, phones(8)},
    {"hybrid-vxt", {8, "vxt station", "vxt"}, phones(8)},
    {"qslac8", {8, "codec loop", "codec"}},
    {"qslac16", {16, "codec loop", "codec"}},
    {"loop4", {4, "loop"}},
    {"loop4-plain", {4, "loop"}},
    {"loop7", {7, "loop"}},
    {"loop8", {8, "loop"}},
    {"loop-alarm", {3, "loop"}},
    {"loop-alarm-plain", {3, "loop"}},
    {"em3", {3, "tie"}},
    {"em4", {4, "tie"}},
    {"em4-plain", {4, "tie"}},
    {"did", {4, "did"}},
    {"diddod", {6, "did dod"}},
    {"ground", {4, "ground"}},
    {"ringdown", {4, "ringdown"}},
    {"bri", {1, "bri card", "mailbox"}},
    {"bri-fa", {1, "bri card", "mailbox"}},
    {"t1", {1, "cas span", "mailbox"}},
    {"t1", {1, "pri span", "mailbox"}},
    {"t1-dual", {1, "pri span", "mailbox"}},
    {"mgi", {1, "gateway", "mailbox"}},
    {"mgi16", {1, "gateway", "mailbox"}},
    {"qrx", {1, "gateway", "mailbox"}},
    {"standalone"},
    {"unserved4"},
    {"empty"},
};

constexpr Hardware daughter_boards[] = {
    {"dlm", phones(4)}, {"dlm", phones(3), {1, "voice mail", "voice mail qdasl"}}, {"unserved"}, {"empty"}};

constexpr Hardware modules[] = {
    {"dlm", phones(4)},
    {"slm", {4, "station", "slm codec"}},
    {"dxt", {4, "station", "dxt"}},
    {"trm", {4, "codec loop", "trm codec"}},
    {"bri", {1, "access pair", "isdn driver"}},
    {"none"},
};

constexpr unsigned first_ports[] = {32, 64, 128};

void add(const Hardware& hardware, unsigned slot, unsigned position, Fitting& fitting) {
  fitting.card += std::string(fitting.card.empty() ? "" : " ") + hardware.name;
  for (const Lines& lines : {hardware.first, hardware.second}) {
    // `position` runs on from the first group into the second: a dli8 in slot 1 has its pairs at
    // 64 to 70, then those with voice mail at 72 to 78.
    for (unsigned n = 0; n < lines.count; ++n, position += lines.ports_each)
      fitting.lines.push_back({slot, first_ports[slot] + position, lines.kind, lines.chip});
  }
}

}  // namespace

Fitting choose_fitting(unsigned slot, Dice& dice) {
  // Empty in place of the default "empty", since `add` appends names to it.
  Fitting fitting{.card = ""};
  if (slot == 0) {
    add(dice.one_of(daughter_boards), slot, 0, fitting);
  } else if (dice.one_in(3)) {
    fitting.card = "uni";
    // Each place keeps its four ports whatever its module uses: in slot 2 the last place starts at
    // 128 + 8 = 136.
    for (unsigned place = 0; place < module_places; ++place)
      add(dice.one_of(modules), slot, place * ports_per_module, fitting);
  } else {
    add(dice.one_of(cards), slot, 0, fitting);
  }
  return fitting;
}

bool has_vinetic(const Fitting& fitting) {
  return std::ranges::any_of(fitting.lines, [](const Line& line) { return line.chip == "vxt"; });
}

std::string chip_at(const Fitting& fitting, unsigned port) {
  const auto line = std::ranges::find(fitting.lines, port, &Line::port);
  // Only a line's first port finds it: the second port of a pair gives nothing, while a line
  // without a chip gives "no chip".
  return line == fitting.lines.end() ? "" : line->chip;
}

}  // namespace soak
