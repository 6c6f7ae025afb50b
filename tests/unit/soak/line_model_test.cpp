// What the soak expects a station to show once the faults have passed, from the MP's orders and the user's
// steps; each case a short story on one SLAC line, then the parts that must be looked at.
#include "tests/soak/line_model.h"

#include <gmock/gmock.h>

#include "sim/script/values.h"
#include "tests/fuzz/grammar.h"

namespace soak {
namespace {

constexpr unsigned port = 66;
const Line slac{.slot = 1, .port = port, .kind = "station", .chip = "codec"};
const Line vinetic{.slot = 1, .port = port, .kind = "vxt station", .chip = "vxt"};

struct Case {
  const char* story;  // steps at the given times, in ms: "100 line lift", "200 send 0C/4 port 66 00"
  const char* lamp;
  const char* reversal;
  const char* ringing;
  Line line = vinetic;
  bool by_polarity = false;  // the country shows waiting messages by polarity
  const char* feed = "on";
};

const Exemptions exemptions(0);

// The model after the story, and the time of its last step.
std::pair<LineModel, Milliseconds> follow(const char* story) {
  LineModel model;
  Milliseconds now = 0;
  for (std::string step : fuzz::split(story, ';')) {
    step.erase(0, step.find_first_not_of(' '));
    const size_t space = step.find(' ');
    now = std::stoul(step.substr(0, space));
    const std::string rest = step.substr(space + 1);
    if (rest == "chip fault") {
      model.chip_fault(1);
    } else if (rest == "ground fault") {
      model.chip_fault(1);
      model.disabled_by_chip(port);
    } else if (rest == "pulled") {
      model.pulled(1);
    } else if (rest == "fitted") {
      model.fitted(1, {}, now);
    } else if (const auto sent = sent_by(rest)) {
      model.follow(*sent, exemptions, now);
    } else {
      model.follow_line(sim::script::split_words(rest), now, 0);
    }
  }
  return {model, now};
}

StationState play(const Case& a_case) {
  auto [model, now] = follow(a_case.story);
  return model.expected(a_case.line, a_case.by_polarity, now + 120'000);
}

TEST(LineModel, ExpectsWhatTheOrdersLeaveWhereTheStepsAreSure) {
  const Case cases[] = {
      // A reversal under a call ends with the hang-up that the card saw; a hang-up before the lift was
      // confirmed, or a lift again within the on-hook time, leaves it in doubt.
      {"100 line 66 lift; 1000 send 0C/4 port 66 00; 2000 line 66 hangup", "off", "off", "off"},
      {"100 line 66 lift; 110 send 0C/4 port 66 00; 120 line 66 hangup", "off", "*", "off"},
      {"100 line 66 lift; 1000 send 0C/4 port 66 00; 2000 line 66 hangup; 2500 line 66 lift", "off", "*",
       "off"},
      // After a fault of its chip one hang-up may have been lost: the next one ends the reversal.
      {"100 chip fault; 200 line 66 lift; 1000 send 0C/4 port 66 00; 2000 line 66 hangup", "off", "*", "off"},
      {"100 chip fault; 200 line 66 lift; 1000 send 0C/4 port 66 00; 2000 line 66 hangup; 9000 line 66 lift; "
       "10000 line 66 hangup",
       "off", "off", "off"},
      // A SLAC card's reversal ends there too; where lamps show by polarity, an idle SLAC station shows
      // normal polarity regardless.
      {"100 line 66 lift; 110 send 0C/4 port 66 00; 120 line 66 hangup", "off", "*", "off", slac},
      {"100 line 66 lift; 110 send 0C/4 port 66 00; 120 line 66 hangup", "off", "off", "off", slac, true},
      {"100 line 66 lift; 1000 send 0C/4 port 66 00", "off", "on", "off", slac, true},
      // A SLAC card keeps the reversal of a call that it had confirmed as long as the call, also across the
      // MP's restart of the card; an open loop, or a reversal before the lift was confirmed, leaves it in
      // doubt.
      {"100 line 66 lift; 1000 send 0C/4 port 66 00; 2000 send 2D/0 port 66", "off", "on", "off", slac},
      {"100 line 66 lift; 1000 send 0C/4 port 66 00; 2000 send 0C/0 port 66 05", "off", "*", "off", slac},
      {"100 line 66 lift; 110 send 0C/4 port 66 00", "off", "*", "off", slac},
      // A ring goes on in its cadence until the MP calls it off or the station answers.
      {"100 send 0C/1 port 66 01 00", "off", "off", "*"},
      {"100 send 0C/1 port 66 01 00; 200 send 0C/1 port 66 00 00", "off", "off", "off"},
      {"100 send 0C/1 port 66 01 00; 200 line 66 lift; 3000 line 66 hangup", "off", "off", "off"},
      {"100 send 0C/1 port 66 01 00; 200 line 66 lift; 210 line 66 hangup", "off", "off", "*"},
      // A lit lamp is the lamp check's; a new card takes no order until the MP activates it and card
      // supervision has seen it come in.
      {"100 send 0C/2 port 66 01", "*", "off", "off"},
      {"100 send 0C/2 port 66 01; 200 send 0C/2 port 66 00", "off", "off", "off"},
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted; 400 send 0C/2 port 66 00", "*", "off", "off"},
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted; 400 send 0B/0 00 00; 500 send 0C/2 port 66 00", "*",
       "off", "off"},
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted; 400 send 0B/0 00 00; 2400 send 0C/2 port 66 00",
       "off", "off", "off"},
      // A ground fault that its chip finds leaves the line unfed until the card sees a hang-up.
      {"100 ground fault", "off", "off", "off", vinetic, false, "*"},
      {"100 ground fault; 200 line 66 lift; 1000 line 66 hangup; 9000 line 66 lift; 10000 line 66 hangup",
       "off", "off", "off", vinetic, false, "on"},
      // The power control may have done anything.
      {"100 send 43/0 00 00", "*", "*", "*", vinetic, false, "*"},
  };
  for (const Case& a_case : cases) {
    const StationState state = play(a_case);
    EXPECT_EQ(state.feed + " " + state.lamp + " " + state.reversal + " " + state.ringing,
              std::string(a_case.feed) + " " + a_case.lamp + " " + a_case.reversal + " " + a_case.ringing)
        << a_case.story;
  }
}

// An empty slot takes no activation, and a card that has come in no order before the MP activates it: a lamp
// lit meanwhile may not show, so the lamp check leaves it out.
TEST(LineModel, LeavesOutALampLitBeforeTheCardTakesOrders) {
  for (const char* story : {"100 pulled; 200 send 0B/0 00 00; 300 send 0C/2 port 66 01; 400 fitted",
                            "100 pulled; 200 fitted; 300 send 0C/2 port 66 01; 400 send 0B/0 00 00"}) {
    const auto [model, now] = follow(story);
    EXPECT_TRUE(model.left_lit(port)) << story;
    EXPECT_NE(model.lamp_left_out(vinetic, "vxt16", false, exemptions), "") << story;
  }
}

}  // namespace
}  // namespace soak
