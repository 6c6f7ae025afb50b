// What the soak takes as disturbing a story's check of its own phone: a flood of the MP's commands for the
// phone holds the orders behind it up for as long as its link takes to send it, and leaves the link as it
// was.
#include "tests/soak/story_checks.h"

#include <gtest/gtest.h>

namespace soak {
namespace {

const Line phone{.slot = 0, .port = 32, .kind = "phone", .chip = "qdasl"};

TEST(StoryChecks, FloodForAPhoneHoldsItsChecksUpWhileItIsSent) {
  struct Case {
    const char* step;
    Milliseconds quiet_after;  // from the step on, another story's check of the phone is sound
  };
  for (const Case& a_case : {Case{"send 13/0 port 32 01 08 05 \"Alice\" 00", 3'001},
                             Case{"send 13/0 port 32 times 266 08 05 \"flood\" 00", 20'001}}) {
    SCOPED_TRACE(a_case.step);
    StoryChecks checks;
    const unsigned other = checks.new_story();
    checks.touched(other, phone, a_case.step, 0);
    EXPECT_FALSE(
        checks.undisturbed(StoryChecks::none, phone, a_case.quiet_after - 2, a_case.quiet_after - 1));
    EXPECT_TRUE(checks.undisturbed(StoryChecks::none, phone, a_case.quiet_after, a_case.quiet_after + 100));
    EXPECT_TRUE(checks.link_undisturbed(phone, 0, 1'000));
  }
}

}  // namespace
}  // namespace soak
