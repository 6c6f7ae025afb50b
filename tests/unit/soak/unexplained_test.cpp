// Which stories the soak takes to come near a line, or a card's codecs, in a stretch of another story: each
// case one story at a given time, then whether it touches line 66 on the SLAC card in slot 1 from 20 s to
// 30 s.
#include "tests/soak/unexplained.h"

#include <gmock/gmock.h>

#include "tests/fuzz/grammar.h"

namespace soak {
namespace {

constexpr unsigned watched_story = 1;
constexpr unsigned other_story = 2;

struct Case {
  const char* steps;
  Milliseconds start;
  Milliseconds end;
  bool line;
  bool codecs;
  unsigned story = other_story;
  bool slot_runs = true;
};

TEST(Touches, TakeWhatMayComeNearTheLineOrItsCodecs) {
  const Case cases[] = {
      // The line's own steps reach it for 5 s; another line's do not, nor those of the stretch's own story.
      {"line 66 lift; line 66 hangup", 10'000, 16'000, true, false},
      {"line 66 lift; line 66 hangup", 10'000, 14'000, false, false},
      {"line 67 lift; send 0C/4 port 67 00", 21'000, 22'000, false, false},
      {"line 66 lift; send 0C/4 port 66 00", 21'000, 22'000, false, false, watched_story},
      // A fault of the line's chip, or of the card, reaches it for 15 s; one of another chip only its codecs.
      {"codec 67 silent", 8'000, 8'000, true, true},
      {"codec 70 silent", 21'000, 21'000, false, true},
      {"send 2D/0 port 79", 1'000, 6'000, true, true},
      {"send 09/2 port 70 00 00", 25'000, 25'000, true, true},
      // The activation of a running card keeps its lines; of one that may not run, it brings it up.
      {"send 0B/0 00 00", 25'000, 25'000, false, false},
      {"send 0B/0 00 00", 25'000, 25'000, true, true, other_story, false},
      {"send 0B/2 00 00", 25'000, 25'000, true, true},
      // The board's faults, the line processor's settings and floods reach every line for 10 s; ISDN's none.
      {"fifo /qp5300/sys/fifo/sp/call_tx stall; fifo /qp5300/sys/fifo/sp/call_tx flow", 2'000, 11'000, true,
       true},
      {"fifo /qp5300/sys/fifo/sp/call_tx stall; fifo /qp5300/sys/fifo/sp/call_tx flow", 2'000, 9'000, false,
       false},
      {"send 08/1 port 130 00 00 00 64 04 23 50", 28'000, 28'000, true, true},
      {"send 0C/1 port 130 times 300 01 00", 28'000, 28'000, true, true},
      {"send 0C/1 port 130 01 00", 28'000, 28'000, false, false},
      {"kp send 41 port 130 conn 1 00; dchan 12 cut", 21'000, 22'000, false, false},
      // Nor do the plan's own words for what another story checks.
      {"watch 70; quiet 70; report due 70; end watch 70; check line 70", 21'000, 22'000, false, false},
  };
  for (const Case& a_case : cases) {
    Touches touches;
    std::array<bool, slot_count> running{true, true, true};
    running[1] = a_case.slot_runs;
    touches.story(a_case.story, fuzz::split(a_case.steps, ';'), a_case.start, a_case.end, running);
    EXPECT_EQ(touches.line_touched(66, watched_story, 20'000, 30'000), a_case.line) << a_case.steps;
    EXPECT_EQ(touches.codecs_touched(1, watched_story, 20'000, 30'000), a_case.codecs) << a_case.steps;
  }
}

}  // namespace
}  // namespace soak
