// What in the run may make the line processor tell the MP of a line or of a card's codecs: the stories that
// touch them, while they run and for a while after. Where none has, a report of one has no cause behind it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/soak/exemptions.h"

namespace soak {

class Touches {
 public:
  // A story's steps, from its start until its end, as it begins: the cards that then run. A card pulled or
  // fitted is a story of its own.
  void story(unsigned id, const std::vector<std::string>& steps, Milliseconds start, Milliseconds end,
             const std::array<bool, slot_count>& running);
  void card_moved(unsigned id, unsigned slot, Milliseconds start, Milliseconds end);

  // Whether another story than `id` may touch the line between those times: its steps or their effects on
  // the line itself, its card's chips or the card, or on every line.
  bool line_touched(unsigned port, unsigned id, Milliseconds from, Milliseconds to) const;
  // Whether one may touch the card's chips or the card, or every card.
  bool codecs_touched(unsigned slot, unsigned id, Milliseconds from, Milliseconds to) const;

 private:
  struct Span {
    unsigned id;
    Milliseconds from;
    Milliseconds to;
    bool everything = false;
    std::array<bool, slot_count> cards{};  // the cards themselves, or all their lines
    std::array<bool, slot_count> chips{};  // some of their chips
    std::vector<unsigned> ports;
  };

  void forget_before(Milliseconds time);

  std::vector<Span> spans_;
};

}  // namespace soak
