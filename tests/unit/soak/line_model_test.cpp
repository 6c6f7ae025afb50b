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
const Fitting vxt8{.card = "vxt8", .lines = {vinetic}};
// The SLC hybrid has no lamps.
const Fitting hybrid_slc{.card = "hybrid-slc", .lines = {{.slot = 1, .port = port, .kind = "station"}}};
const Line duslic{.slot = 1, .port = port, .kind = "station", .chip = "dxt"};
const Fitting slac16{.card = "slac16", .lines = {slac}};
const Line hybrid_slac_line{.slot = 1, .port = port, .kind = "station", .chip = "hybrid codec"};
const Fitting hybrid_slac{.card = "hybrid-slac", .lines = {hybrid_slac_line}};
const Fitting uni_dxt{.card = "uni dxt none none", .lines = {duslic}};

struct Case {
  const char* story;  // steps at the given times, in ms: "100 line lift", "200 send 0C/4 port 66 00"
  const char* lamp;
  const char* reversal;
  const char* ringing;
  Line line = vinetic;
  bool by_polarity = false;  // the country shows waiting messages by polarity
  const char* feed = "on";
};

// The model after the story's steps, and the time of the last.
std::pair<LineModel, Milliseconds> played(const std::string& story) {
  LineModel model;
  Exemptions exemptions(0);
  exemptions.started_up();
  Milliseconds now = 0;
  for (std::string step : fuzz::split(story, ';')) {
    step.erase(0, step.find_first_not_of(' '));
    const size_t space = step.find(' ');
    now = std::stoul(step.substr(0, space));
    const std::string rest = step.substr(space + 1);
    if (rest == "chip fault") {
      model.chip_fault(1);
    } else if (rest.starts_with("vxt ")) {
      model.chip_fault(1);
      model.follow_vxt(sim::script::split_words(rest), now);
    } else if (rest.starts_with("dxt ")) {
      model.chip_fault(1);
      model.follow_dxt(sim::script::split_words(rest), now);
    } else if (rest == "pulled" || rest == "pulled, seen") {
      model.pulled(1, rest == "pulled, seen");
    } else if (rest == "fitted") {
      model.fitted(1, vxt8, now);
    } else if (rest == "put back unseen") {
      model.fitted(1, vxt8, now);
      model.put_back_unseen(1);
    } else if (rest == "fitted hybrid-slc") {
      model.fitted(1, hybrid_slc, now);
    } else if (rest == "fitted slac16") {
      exemptions.fitted(1, slac16, now);
      model.fitted(1, slac16, now);
    } else if (rest == "fitted uni dxt") {
      exemptions.fitted(1, uni_dxt, now);
      model.fitted(1, uni_dxt, now);
    } else if (rest == "chip recovers") {
      exemptions.chip_recovers(port, now);
    } else if (rest == "fitted hybrid-slac") {
      exemptions.fitted(1, hybrid_slac, now);
      model.fitted(1, hybrid_slac, now);
    } else if (rest == "pulled, may go unseen") {
      // As the plan has it for a hybrid back within 1.5 s: the line processor may keep it as it was.
      exemptions.pulled(1, true, now, now + 1'000);
      exemptions.needs_reset(port, now + 1'000);
      model.pulled(1, false);
    } else if (rest == "codec fault") {
      exemptions.codec_fault(port, now, now + 10'000);
    } else if (rest == "cleared") {
      model.channel_cleared(port);
      exemptions.channel_cleared(port, now);
    } else if (rest == "needs reset") {
      exemptions.needs_reset(port);
    } else if (rest == "held") {  // by the MP's PCM coding
      model.main_loop_held(now, now + 6'900);
      exemptions.main_loop_held(now, now + 6'900);
    } else if (const auto sent = sent_by(rest)) {
      model.follow(*sent, exemptions, now);
      exemptions.follow(*sent, now);
    } else {
      model.follow_line(sim::script::split_words(rest), now, exemptions.sampled_from(port));
    }
  }
  return {std::move(model), now};
}

StationState play(const Case& a_case) {
  auto [model, now] = played(a_case.story);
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
      // A card back before card supervision could see it go runs on: the MP's activation that follows brings
      // none of its lines up, so a reversal ordered meanwhile stands, until a hang-up that the card sees.
      {"200 pulled; 500 put back unseen; 1000 send 0C/4 port 66 00; 2000 send 0B/0 00 00", "off", "*", "off",
       slac},
      {"200 pulled; 500 put back unseen; 20000 line 66 lift; 21000 send 0C/4 port 66 00; "
       "22000 send 0B/0 00 00",
       "off", "on", "off", slac},
      {"200 pulled; 500 put back unseen; 20000 line 66 lift; 21000 send 0C/4 port 66 00; "
       "22000 send 0B/0 00 00; 23000 line 66 hangup",
       "off", "off", "off", slac},
      // The MP's reset holds the slot's reset line, and card supervision sees the card only after it, whether
      // fitted before the reset or during it.
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted; 400 send 0B/2 00 00; 3400 send 0B/0 00 00; "
       "3500 send 0C/2 port 66 00",
       "*", "off", "off"},
      {"100 send 0C/2 port 66 01; 200 pulled; 300 send 0B/2 00 00; 400 fitted; 2500 send 0B/0 00 00; "
       "2600 send 0C/2 port 66 00",
       "*", "off", "off"},
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted; 400 send 0B/2 00 00; 3400 send 0B/0 00 00; "
       "6500 send 0C/2 port 66 00",
       "off", "off", "off"},
      // An activation that the line processor drops, under another number, activates nothing.
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted; 400 send 3C/3 01; 500 send 0B/0 00 00; "
       "600 send 3C/3 00; 2600 send 0C/2 port 66 00",
       "*", "off", "off"},
      // A card taken in once card supervision has seen the one before it go shows none of its lamps.
      {"100 send 0C/2 port 66 01; 200 pulled, seen; 3000 fitted; 3100 send 0C/2 port 66 00; 3200 send 0B/0 "
       "00 00",
       "off", "off", "off"},
      // Nor does an empty slot, once the MP has reset or activated it: the next card may show the lamp lit.
      {"100 send 0C/2 port 66 01; 200 pulled; 3000 send 0B/2 00 00; 3500 send 0C/2 port 66 00; 5000 fitted; "
       "5100 send 0B/0 00 00",
       "*", "off", "off"},
      {"100 send 0C/2 port 66 01; 200 pulled; 3000 send 0B/0 00 00; 3500 send 0C/2 port 66 00; 5000 fitted; "
       "7100 send 0C/2 port 66 00",
       "off", "off", "off"},
      // A card without lamps keeps no lamp order: the port keeps what the card before it took, lit or dark.
      {"100 send 0C/2 port 66 01; 200 pulled; 300 fitted hybrid-slc; 400 send 0B/0 00 00; "
       "3000 send 0C/2 port 66 00; 4000 pulled; 4100 fitted; 4200 send 0B/0 00 00",
       "*", "off", "off"},
      {"100 pulled; 200 fitted hybrid-slc; 300 send 0B/0 00 00; 3000 send 0C/2 port 66 01; 4000 pulled; "
       "4100 fitted; 4200 send 0B/0 00 00",
       "off", "off", "off"},
      // A ground fault that its chip finds leaves the line unfed until the card sees a hang-up.
      {"100 line 66 lift; 5000 dxt 66 fault ground", "off", "off", "off", vinetic, false, "*"},
      {"100 line 66 lift; 5000 dxt 66 fault ground; 6000 line 66 hangup; 9000 line 66 lift; 10000 line 66 "
       "hangup",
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

// A lift that its card has confirmed answers the ring, and one shorter than the off-hook time leaves it going
// on; one that the card may or may not have confirmed, as it lasts less than the longest off-hook time but
// not less than the shortest or comes while the card may not yet sample its hooks after the MP's restart,
// leaves it in doubt. A station that its card holds off-hook takes a ring ordered then for an answer, and one
// whose hang-up its card may not yet have confirmed may do so.
// A hang-up while the PCM coding holds the main loop ends the call's reversal only once the loop runs again.
TEST(LineModel, EndsAReversalOnlyOnceAHeldMainLoopHasTakenTheHangUp) {
  auto [model, now] = played("100 line 66 lift; 1000 send 0C/4 port 66 00; 1500 held; 2500 line 66 hangup");
  EXPECT_EQ(model.expected(slac, false, now + 3'000).reversal, "*");
  EXPECT_EQ(model.expected(slac, false, 1'500 + 6'900 + 3'000).reversal, "off");
}

TEST(LineModel, EndsARingOnlyWhereTheCardHasSurelyTakenTheStationForAnswering) {
  const struct {
    const char* story;
    const char* ringing;  // "rings" where it surely goes on
  } cases[] = {
      {"100 send 0C/1 port 66 01 00; 200 line 66 lift; 3000 line 66 hangup", "off"},
      {"100 send 0C/1 port 66 01 00; 200 line 66 lift; 210 line 66 hangup", "rings"},
      {"100 send 0C/1 port 66 01 00; 200 line 66 lift; 300 line 66 flash; 400 line 66 hangup", "*"},
      {"1000 send 2D/0 port 66; 2000 send 0C/1 port 66 01 00; 3000 line 66 lift; 6000 line 66 hangup", "*"},
      {"1000 send 2D/0 port 66; 2000 send 0C/1 port 66 01 00; 3000 line 66 lift; 3010 line 66 hangup",
       "rings"},
      {"100 line 66 lift; 3000 send 0C/1 port 66 01 00; 4000 line 66 hangup", "off"},
      {"100 line 66 lift; 110 send 0C/1 port 66 01 00; 3000 line 66 hangup", "*"},
      {"100 line 66 lift; 3000 line 66 hangup; 3100 send 0C/1 port 66 01 00", "*"},
      {"100 line 66 lift; 3000 line 66 hangup; 6000 send 0C/1 port 66 01 00", "rings"},
  };
  for (const auto& a_case : cases) {
    auto [model, now] = played(a_case.story);
    const StationState state = model.expected(duslic, false, now + 120'000);
    EXPECT_EQ(state.rings ? "rings" : state.ringing, a_case.ringing) << a_case.story;
  }
}

// A SLAC card whose bring-up fails is out of service until the MP activates it again: it drops the orders and
// sees no hook meanwhile, and comes back with what its records kept from before, such as a ring ordered while
// it was brought up. A bring-up that meets no codec fault leaves the card taking both.
TEST(LineModel, LeavesInDoubtTheRingOfACardThatABringUpMayHaveTakenOutOfService) {
  const struct {
    const char* story;
    const char* ringing;
  } cases[] = {
      // The MP's call-off comes while the card is out of service; so does the answer.
      {"0 fitted slac16; 100 send 0B/0 00 00; 20000 send 0B/2 00 00; 23000 send 0C/1 port 66 01 00; "
       "24000 codec fault; 40000 send 0C/1 port 66 00 00; 50000 send 0B/0 00 00",
       "*"},
      {"0 fitted slac16; 100 send 0B/0 00 00; 20000 send 0B/2 00 00; 23000 send 0C/1 port 66 01 00; "
       "24000 codec fault; 40000 line 66 lift; 43000 line 66 hangup; 50000 send 0B/0 00 00",
       "*"},
      {"0 fitted slac16; 100 send 0B/0 00 00; 20000 send 0B/2 00 00; 23000 send 0C/1 port 66 01 00; "
       "40000 send 0C/1 port 66 00 00; 50000 send 0B/0 00 00",
       "off"},
      {"0 fitted slac16; 100 send 0B/0 00 00; 20000 send 0B/2 00 00; 23000 send 0C/1 port 66 01 00; "
       "40000 line 66 lift; 43000 line 66 hangup; 50000 send 0B/0 00 00",
       "off"},
  };
  for (const auto& a_case : cases) {
    auto [model, now] = played(a_case.story);
    EXPECT_EQ(model.expected(slac, false, now + 120'000).ringing, a_case.ringing) << a_case.story;
  }
}

// A codec channel that has lost its set-up feeds no loop, so the card confirms no lift on it, and the MP's
// reversal meanwhile ends at the answer, once the channel is fed again: a SLAC card's codec check programs
// it within seconds, a hybrid's waits for the MP's reset, and so does a hybrid that may have been put back
// unseen. A reversed call that the card had confirmed stays reversed across the MP's restart.
TEST(LineModel, SeesNoLiftWhereTheCodecHasLostItsSetUp) {
  const struct {
    const char* story;
    Line line;
    const char* reversal;
  } cases[] = {
      {"0 fitted slac16; 100 send 0B/0 00 00; 20000 cleared; 21000 line 66 lift; 22000 send 0C/4 port 66 00",
       slac, "*"},
      {"0 fitted slac16; 100 send 0B/0 00 00; 20000 cleared; 26000 line 66 lift; 27000 send 0C/4 port 66 00",
       slac, "on"},
      {"0 fitted hybrid-slac; 100 send 0B/0 00 00; 20000 needs reset; 20000 cleared; 40000 line 66 lift; "
       "41000 send 0C/4 port 66 00; 42000 send 2D/0 port 66",
       hybrid_slac_line, "*"},
      {"0 fitted hybrid-slac; 100 send 0B/0 00 00; 40000 line 66 lift; 41000 send 0C/4 port 66 00; "
       "42000 send 2D/0 port 66",
       hybrid_slac_line, "on"},
      {"0 fitted hybrid-slac; 100 send 0B/0 00 00; 20000 pulled, may go unseen; 21000 fitted hybrid-slac; "
       "22000 send 0B/0 00 00; 40000 line 66 lift; 41000 send 0C/4 port 66 00; 42000 send 2D/0 port 66",
       hybrid_slac_line, "*"},
      {"0 fitted hybrid-slac; 100 send 0B/0 00 00; 20000 pulled, may go unseen; 21000 fitted hybrid-slac; "
       "22000 send 0B/0 00 00; 30000 send 0B/2 00 00; 60000 line 66 lift; 61000 send 0C/4 port 66 00; "
       "62000 send 2D/0 port 66",
       hybrid_slac_line, "on"},
  };
  for (const auto& a_case : cases) {
    auto [model, now] = played(a_case.story);
    EXPECT_EQ(model.expected(a_case.line, false, now + 120'000).reversal, a_case.reversal) << a_case.story;
  }
}

// A DuSLIC-xT line that its chip disables at rest stays unfed through lamp orders, a closure that its chip
// reports and its neighbours' faults, and an open loop's end feeds it; anything else that may set the line
// leaves it in doubt. Its speech path is off while on-hook, also after a closure shorter than a tick, whose
// two hook events both come before its first step; after junk events of its chip it is in doubt until the
// next hang-up.
TEST(LineModel, KeepsADisabledDuslicLineUnfedAndItsPathOffOnHook) {
  const struct {
    const char* story;
    const char* feed;
    const char* path;
  } cases[] = {
      {"100 dxt 66 fault ground", "off", "off"},
      {"100 dxt 66 fault ground; 200 send 0C/2 port 66 01; 300 send 0C/2 port 66 00", "off", "off"},
      {"100 dxt 66 fault ground; 200 dxt 66 event 07 00 01 04 00 00 00 02; 210 dxt 66 event 07 00 01 04 00 "
       "00 00 01",
       "off", "off"},
      {"100 dxt 66 fault ground; 200 dxt 66 event 07 01 01 04 00 00 00 02", "*", "*"},
      {"100 dxt 66 fault ground; 300 send 0C/1 port 66 01 00", "*", "off"},
      {"100 dxt 66 fault ground; 300 dxt 67 hangs", "*", "off"},
      {"100 dxt 66 fault ground; 300 dxt 67 fault thermal", "off", "off"},
      {"100 dxt 66 fault ground; 300 send 0C/0 port 66 01", "on", "off"},
      {"100 dxt 67 restarts; 1000 dxt 66 fault ground", "*", "off"},
      {"100 line 66 lift; 5000 dxt 66 fault ground", "*", "*"},
      {"100 dxt 67 event times 3 01 02 03 04", "on", "*"},
      {"100 dxt 67 event times 3 01 02 03 04; 200 line 66 lift; 2000 line 66 hangup", "on", "off"},
      {"100 line 66 lift", "on", "*"},
      {"100 line 66 close for 5ms", "on", "off"},
      {"100 line 66 close for 20ms", "on", "off"},
  };
  for (const auto& a_case : cases) {
    auto [model, now] = played(a_case.story);
    const StationState state = model.expected(duslic, false, now + 120'000);
    EXPECT_EQ(state.feed + " " + state.path, std::string(a_case.feed) + " " + a_case.path) << a_case.story;
  }
}

// A loop that the MP opens stays unfed from once the line processor has surely carried the order out until
// shortly before its time is up, whatever the line's chip does, unless the MP may have ended it: by another
// order for the line, or a reset, or after junk.
TEST(LineModel, KnowsWhenALoopThatTheMpOpenedIsSurelyStillOpen) {
  const struct {
    const char* story;
    Milliseconds at;
    bool open;
  } cases[] = {
      {"100 send 0C/0 port 66 32", 4'800, true},
      {"100 send 0C/0 port 66 32", 5'000, false},
      {"100 send 0C/0 port 66 32; 2000 dxt 66 restarts; 2100 dxt 66 fault thermal; 2200 send 0C/2 port 66 01",
       4'000, true},
      {"100 send 0C/0 port 66 32; 2000 send 0C/1 port 66 01 00", 4'000, false},
      {"100 send 0C/0 port 66 14; 1300 send 0C/1 port 66 01 00; 1500 send 0C/0 port 66 13", 1'700, false},
      {"100 send 0C/0 port 66 14; 1300 send 0C/1 port 66 01 00; 1500 send 0C/0 port 66 13", 2'500, true},
      {"100 send 0C/0 port 66 32; 2000 send 0B/2 00 00", 4'000, false},
      {"100 send 0C/0 port 66 32; 2000 send 2D/0 port 64", 4'000, false},
      {"100 send 0C/0 port 66 32; 2000 send 2D/0 port 130", 4'000, true},
      {"100 send 0B/2 00 00; 2000 send 0C/0 port 66 32", 4'000, false},
      {"100 send raw size 20 00; 2000 send 0C/0 port 66 32", 4'000, false},
      // A restart may bring the card up for 30 s, and a held main loop later.
      {"100 send 2D/0 port 64; 31000 send 0C/0 port 66 32", 33'000, true},
      {"100 send 2D/0 port 64; 200 held; 31000 send 0C/0 port 66 32", 33'000, false},
      {"100 send 2D/0 port 64; 30200 held; 31000 send 0C/0 port 66 32", 33'000, true},
  };
  for (const auto& a_case : cases) {
    auto [model, now] = played(a_case.story);
    EXPECT_EQ(model.surely_open(port, a_case.at), a_case.open) << a_case.story << " at " << a_case.at;
  }
}

// An empty slot takes no activation, and a card that has come in no order before the MP activates it: a lamp
// lit meanwhile may not show, so the lamp check leaves it out.
TEST(LineModel, LeavesOutALampLitBeforeTheCardTakesOrders) {
  const Exemptions exemptions(0);
  for (const char* story : {"100 pulled; 200 send 0B/0 00 00; 300 send 0C/2 port 66 01; 400 fitted",
                            "100 pulled; 200 fitted; 300 send 0C/2 port 66 01; 400 send 0B/0 00 00"}) {
    const auto [model, now] = played(story);
    EXPECT_TRUE(model.left_lit(port)) << story;
    EXPECT_NE(model.lamp_left_out(vinetic, "vxt16", false, exemptions), "") << story;
  }
}

// A DuSLIC-xT chip's recovery that a fault of its initialisation fails five times takes the card out of
// service, which drops the MP's orders: a lamp switched off meanwhile may come back lit with the MP's next
// activation.
TEST(LineModel, LeavesInDoubtALampSwitchedWhileAChipRecoveryMayHaveFailed) {
  for (const bool recovers : {false, true}) {
    const std::string story =
        std::string("0 fitted uni dxt; 50 send 0B/0 00 00; 100 send 0C/2 port 66 01; 20000 codec fault; ") +
        (recovers ? "20500 chip recovers; " : "") + "23000 send 0C/2 port 66 00; 40000 send 0B/0 00 00";
    auto [model, now] = played(story);
    EXPECT_EQ(model.expected(duslic, false, now + 120'000).lamp, recovers ? "*" : "off") << story;
  }
}

// A VINETIC-xT line found hot off-hook is disabled for a minute and hears no hook meanwhile: a ring ordered
// then goes on at the rest's end, whatever the station did, and holds back the lamp that the MP lit. A line
// that never got hot, or a lift once the rest is surely over, answers the ring.
TEST(LineModel, TakesNoLiftForAnAnswerWhileHeatMayHoldAVineticLineDisabled) {
  const Exemptions exemptions(0);
  const struct {
    const char* story;
    const char* ringing;
    const char* lamp_left_out;
  } cases[] = {
      {"100 line 66 lift; 200 vxt 66 temperature 192; 5000 vxt 66 temperature 40; 6000 line 66 hangup; "
       "10000 send 0C/1 port 66 06 00; 11000 send 0C/2 port 66 01; 12000 line 66 lift; 15000 line 66 hangup",
       "*", "ringing"},
      {"100 line 66 lift; 200 vxt 66 temperature 192; 5000 vxt 66 temperature 40; 6000 line 66 hangup; "
       "10000 send 0C/1 port 66 06 00; 11000 send 0C/2 port 66 01; 72000 line 66 lift; 75000 line 66 hangup",
       "off", ""},
      {"100 line 66 lift; 200 vxt 66 temperature 119; 5000 vxt 66 temperature 40; 6000 line 66 hangup; "
       "10000 send 0C/1 port 66 06 00; 11000 send 0C/2 port 66 01; 12000 line 66 lift; 15000 line 66 hangup",
       "off", ""},
  };
  for (const auto& a_case : cases) {
    auto [model, now] = played(a_case.story);
    EXPECT_EQ(model.lamp_left_out(vinetic, "vxt8", false, exemptions), a_case.lamp_left_out) << a_case.story;
    EXPECT_EQ(model.expected(vinetic, false, now + 120'000).ringing, a_case.ringing) << a_case.story;
  }
}

}  // namespace
}  // namespace soak
