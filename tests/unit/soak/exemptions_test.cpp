// Which lines the soak leaves out of its check before the MP's help: a trunk module brought up again while
// its codec was at fault, and its card pulled and put back.
#include "tests/soak/exemptions.h"

#include <gtest/gtest.h>

namespace soak {
namespace {

Line trunk(unsigned port) { return {.slot = 1, .port = port, .kind = "loop", .chip = "trm codec"}; }

const Fitting universal_card{"uni bri trm dxt", {trunk(68), trunk(69), trunk(70), trunk(71)}};

struct Case {
  const char* what;
  bool codec_fault;    // the codec answers nothing from 1 s to 30 s
  Milliseconds away;   // the card is out from 40 s for so long
  bool may_go_unseen;  // as the plan judges it from that time
  const char* why;     // the trunk is left out, or checked
};

TEST(Exemptions, KeepAModuleGivenUpWhileItsCardMayNotBeSeenToHaveGone) {
  const Case cases[] = {
      {"failed, put back unseen", true, 900, true, "a reset"},
      {"failed, changed for a new card", true, 30'000, false, ""},
      {"ran, put back unseen", false, 900, true, ""},
  };
  for (const Case& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, universal_card, 0);
    exemptions.started_up();
    if (a_case.codec_fault) exemptions.codec_fault(71, 1'000, 30'000);
    // New attributes bring the module up again, while its codec may still be at fault.
    exemptions.follow(*sent_by("send 09/3 port 68 03 17 7A 00"), 10'000);
    exemptions.pulled(1, a_case.may_go_unseen);
    exemptions.fitted(1, universal_card, 40'000 + a_case.away);
    exemptions.follow(*sent_by("send 0B/0 00 00"), 42'000 + a_case.away);
    EXPECT_EQ(exemptions.needs_help(trunk(69)), a_case.why);
    EXPECT_EQ(exemptions.waits_for_reset(1), *a_case.why != '\0');
  }
}

}  // namespace
}  // namespace soak
