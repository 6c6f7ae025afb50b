// A story may look at its own trunk while it runs (`check trunk ...`, `check never ...`, `check expect ...`),
// where what it has done calls for a state or a silence that nothing else explains. The plan keeps such a
// check only where no other story has touched the line, its card or the whole line processor since shortly
// before the story began, so that the story alone decides what the line shows. The stations' checks in
// stories
// (`expect`, `never`, `line N show`) are StoryChecks'.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/script/script.h"
#include "tests/soak/commands.h"
#include "tests/soak/exemptions.h"

namespace soak {

class TrunkChecks {
 public:
  // What happens to a card lasts this long: the longest of its chip's faults, the bring-up after its reset.
  void fitted(unsigned slot, Milliseconds settling) { settling_[slot] = settling; }
  // A step of a story as it is played; story 0 is the plan's own, as a card pulled or put in.
  void played(const std::string& step, unsigned story, Milliseconds now, bool renumbered);
  // Why the check of a story begun at `start` on the line at `port` is left out, or nothing; one that looks
  // `on_reports` needs them on time.
  std::string disturbed(unsigned story, unsigned port, Milliseconds start, bool on_reports) const;
  // Whether no step has touched the slot's card or any of its lines, nor every line, since `from`, and the
  // MP's reports come through.
  bool untouched_since(unsigned slot, Milliseconds from) const;

 private:
  struct Touch {
    Milliseconds at;
    unsigned story;
    Milliseconds lasting;  // what it did may still be under way so long after
  };
  // How far a step reaches: no analog line, one port, its card, every line, or the MP's reports alone.
  enum class Reach { nothing, port, card, everything, reports };

  static Reach reach_of(const std::string& step, unsigned& where);
  static bool touched_by_other(const std::vector<Touch>& touches, unsigned story, Milliseconds start);
  void follow_board_fault(const std::vector<sim::script::Word>& words);

  // The board's faults that have begun and not yet ended: a FIFO to the MP stalled, the bus bridge stuck.
  std::vector<std::string> board_faults_;
  std::vector<Touch> reports_;
  std::vector<Touch> everywhere_;
  std::array<std::vector<Touch>, slot_count> cards_;
  std::array<std::vector<Touch>, port_count> ports_;
  std::array<Milliseconds, slot_count> settling_{};
};

}  // namespace soak
