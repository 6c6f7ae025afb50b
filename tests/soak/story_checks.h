// The checks that a story makes of its own line while the faults go on (`expect`, `never`, `line N show`).
// What a story's check looks for holds only where nothing else has come near the line: the plan plays such a
// check only where no other story has touched the line, its card or the line processor as a whole since the
// story began, or still recovers from doing so, and it keeps the card quiet while the story runs.
#pragma once

#include <string>
#include <vector>

#include "tests/soak/commands.h"
#include "tests/soak/fittings.h"

namespace soak {

bool is_check(const std::string& step);

class StoryChecks {
 public:
  static constexpr unsigned none = ~0U;  // a story that has not begun

  unsigned new_story() { return ++stories_; }
  // A step of the story of `line`, played at `at`: what it may disturb, and for how long after.
  void touched(unsigned story, const Line& line, const std::string& step, Milliseconds at);
  // A card pulled, until the one that comes in is fitted; its activation is a story of its own. A story may
  // pull its own card for a moment.
  void pulled(unsigned slot, Milliseconds at, Milliseconds until, unsigned story = 0);
  // A fault that every line may feel, from `at` until a story's step ends it.
  void everywhere(Milliseconds at, Milliseconds until);
  // The story checks its line from `from` to `until`: no other story begins on the line, and no fault on its
  // card or anywhere else.
  void holds(unsigned story, const Line& line, Milliseconds from, Milliseconds until);

  bool holds_line(unsigned port, Milliseconds now) const;
  bool holds_slot(unsigned slot, Milliseconds now) const;
  bool holds_any(Milliseconds now) const;
  // Whether a story checks a line at any time from `from` to `until`.
  bool holds_during(Milliseconds from, Milliseconds until) const;
  // Whether no other story's step has touched the line, its card or everything between `since` and `now`.
  bool undisturbed(unsigned story, const Line& line, Milliseconds since, Milliseconds now) const;
  // Whether no step of any story but the users' and the MP's traffic has touched the line, its card or
  // everything between those times: what may take a phone's link down, or its terminal away.
  bool link_undisturbed(const Line& line, Milliseconds from, Milliseconds to) const;

 private:
  struct Touch {
    unsigned story;
    Milliseconds from;
    Milliseconds until;
    int slot;                        // -1: every line
    int port;                        // -1: every line of the slot
    bool traffic = false;            // a step that leaves the links as they are
    bool access_pairs_only = false;  // an ISDN step, which touches no other line
  };
  struct Hold {
    unsigned story;
    Line line;
    Milliseconds from;
    Milliseconds until;
  };

  bool reaches(const Touch& touch, const Line& line, Milliseconds from, Milliseconds to) const;

  std::vector<Touch> touches_;
  std::vector<Hold> holds_;
  unsigned stories_ = 0;
};

}  // namespace soak
