// Which lines the soak leaves out of its check before the MP's help: a trunk module brought up again while
// its codec was at fault, and its card pulled and put back; a codec whose clock set-up reads back wrong while
// its card is brought up, or soon after new attributes bring one of its modules up; a fitted card that no
// activation has reached, and one put back before it could be seen to go; a trunk whose port took junk trunk
// parameters.
#include "tests/soak/exemptions.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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
    exemptions.pulled(1, a_case.may_go_unseen, 40'000, 40'000 + a_case.away);
    exemptions.fitted(1, universal_card, 40'000 + a_case.away);
    exemptions.follow(*sent_by("send 0B/0 00 00"), 42'000 + a_case.away);
    EXPECT_EQ(exemptions.needs_help(trunk(69)), a_case.why);
    EXPECT_EQ(exemptions.waits_for_reset(1), *a_case.why != '\0');
  }
}

// New trunk attributes bring up again only the trunk module that they are for: a codec fault that begins soon
// after leaves the card's other modules in the check.
TEST(Exemptions, LeaveOutOnlyTheModuleThatNewTrunkAttributesBringUp) {
  const Line slm{.slot = 1, .port = 64, .kind = "station", .chip = "slm codec"};
  const Line trm{.slot = 1, .port = 69, .kind = "loop", .chip = "trm codec"};
  for (const Line& faulty : {slm, trm}) {
    SCOPED_TRACE(faulty.chip);
    Exemptions exemptions(0);
    exemptions.fitted(1, {"uni slm trm dxt", {slm, trm}}, 0);
    exemptions.started_up();
    exemptions.follow(*sent_by("send 09/3 port 69 03 17 7A 00"), 60'000);
    exemptions.codec_fault(faulty.port, 65'000, 80'000);
    EXPECT_EQ(exemptions.needs_help(slm), "");
    EXPECT_EQ(exemptions.needs_help(trm), faulty.port == trm.port ? "a bring-up under a codec fault" : "");
  }
}

// A wrong read-back of the clock set-up fails the bring-up of an SLM module, and is taken to fail a hybrid's,
// but fails that of a SLAC card, a QSLAC card or a trunk module only while the console may trace read-backs.
TEST(Exemptions, LeaveOutACardBroughtUpUnderAWrongClockReadBackOnlyWhereItCounts) {
  const Line slm{.slot = 1, .port = 64, .kind = "station", .chip = "slm codec"};
  const Line trm{.slot = 1, .port = 64, .kind = "loop", .chip = "trm codec"};
  const struct {
    Fitting fitting;
    bool console;  // a line that may be typed at the console comes in
    const char* why;
  } cases[] = {
      {{"slac16", {{.slot = 1, .port = 64, .kind = "station", .chip = "codec"}}}, false, ""},
      {{"qslac8", {{.slot = 1, .port = 64, .kind = "loop", .chip = "codec"}}}, false, ""},
      {{"uni trm slm dxt", {trm}}, false, ""},
      {{"uni trm slm dxt", {trm}}, true, "a bring-up under a codec fault"},
      {{"uni slm trm dxt", {slm}}, false, "a bring-up under a codec fault"},
      {{"hybrid-slac", {{.slot = 1, .port = 64, .kind = "station", .chip = "hybrid codec"}}},
       false,
       "a bring-up under a codec fault"},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.fitting.card);
    Exemptions exemptions(0);
    exemptions.fitted(1, a_case.fitting, 0);
    exemptions.clock_read_back_fault(64, 1'000, 30'000);
    exemptions.started_up();
    if (a_case.console) exemptions.follow(*sent_by("send 43/2 54 52 4B 20 45 00"), 40'000);
    EXPECT_EQ(exemptions.needs_help(a_case.fitting.lines.front()), a_case.why);
    EXPECT_EQ(exemptions.waits_for_reset(1), *a_case.why != '\0');
  }
}

// A bring-up resets each codec before it programs it, which ends a lost clock; but a clock lost after that
// reads back with every SLIC direction that follows, which a quad codec's programming counts as wrong, so a
// clock lost once a bring-up may have reset the codec, until it has surely programmed it, may fail it; not an
// SLM module's, whose programming reads no status back. A clock lost before then ends with that reset, unless
// a look that waits meanwhile makes it later than planned. The MP's restart holds the slot for 600 ms; a
// station card, or a universal card with a station module, is taken back once its chips have settled, a QSLAC
// card at once, and each programs its codecs once it has settled: a SLAC card or a hybrid within 10 s of the
// restart, a QSLAC card within 8 s, a trunk module within 7 s, each allowed 2 s more for longer passes of the
// main loop. A restart that may not be taken leaves a bring-up that was due to run as long as it may.
TEST(Exemptions, LeaveOutACodecCardWhoseClockIsLostWhileItMayBeBroughtUp) {
  constexpr const char* left_out = "a bring-up under a codec fault";
  constexpr const char* reset = "send 0B/2 00 00";
  constexpr const char* restart = "send 2D/0 port 64";
  const Line qslac{.slot = 1, .port = 64, .kind = "codec loop", .chip = "codec"};
  const Line slac{.slot = 1, .port = 64, .kind = "station", .chip = "codec"};
  const Line hybrid{.slot = 1, .port = 64, .kind = "station", .chip = "hybrid codec"};
  const Line trm{.slot = 1, .port = 64, .kind = "codec loop", .chip = "trm codec"};
  const Line slm{.slot = 1, .port = 64, .kind = "station", .chip = "slm codec"};
  const struct {
    const char* what;
    Fitting fitting;
    std::vector<const char*> commands;  // of the MP's, a second apart, the last at 100 s
    Milliseconds lost;                  // the clock
    const char* why;
  } cases[] = {
      {"a QSLAC card, lost before the reset", {"qslac8", {qslac}}, {reset}, 99'000, ""},
      {"a QSLAC card, lost before it can reset its codecs", {"qslac8", {qslac}}, {reset}, 105'000, ""},
      {"a QSLAC card, lost as it may program", {"qslac8", {qslac}}, {reset}, 106'500, left_out},
      {"a QSLAC card, lost after it surely has", {"qslac8", {qslac}}, {reset}, 116'000, ""},
      {"a SLAC card, lost as it may program", {"slac16", {slac}}, {reset}, 106'500, left_out},
      {"a trunk module, lost as it may program", {"uni trm slm dxt", {trm}}, {reset}, 103'500, left_out},
      {"an SLM module, lost as it may program", {"uni slm trm dxt", {slm}}, {reset}, 107'000, ""},
      {"a restarted QSLAC card, lost before it can reset its codecs",
       {"qslac8", {qslac}},
       {restart},
       105'500,
       ""},
      {"a restarted QSLAC card, lost as it may program", {"qslac8", {qslac}}, {restart}, 109'500, left_out},
      {"a restarted QSLAC card, lost after it surely has", {"qslac8", {qslac}}, {restart}, 110'500, ""},
      {"a reset QSLAC card restarted, lost as the reset's may program",
       {"qslac8", {qslac}},
       {reset, restart},
       113'500,
       left_out},
      {"a restarted SLAC card, lost as it may program", {"slac16", {slac}}, {restart}, 111'500, left_out},
      {"a restarted SLAC card, lost after it surely has", {"slac16", {slac}}, {restart}, 112'500, ""},
      {"a restarted hybrid, lost after it surely has", {"hybrid-slac", {hybrid}}, {restart}, 112'500, ""},
      {"a restarted trunk module, lost before it can reset its codecs",
       {"uni trm slm dxt", {trm}},
       {restart},
       102'500,
       ""},
      {"a restarted trunk module, lost as it may program",
       {"uni trm slm dxt", {trm}},
       {restart},
       108'500,
       left_out},
      {"a restarted trunk module, lost after it surely has",
       {"uni trm slm dxt", {trm}},
       {restart},
       109'500,
       ""},
  };
  for (const bool stretched : {false, true}) {
    for (const bool noted_first : {true, false}) {
      for (const auto& a_case : cases) {
        SCOPED_TRACE(a_case.what);
        Exemptions exemptions(0);
        exemptions.fitted(1, a_case.fitting, 0);
        exemptions.started_up();
        if (noted_first) exemptions.clock_lost(64, a_case.lost);
        Milliseconds at = 100'000 - static_cast<Milliseconds>(a_case.commands.size()) * 1'000;
        for (const char* command : a_case.commands) exemptions.follow(*sent_by(command), at += 1'000);
        if (!noted_first) exemptions.clock_lost(64, a_case.lost);
        if (stretched) exemptions.may_stretch(101'000, 102'000);
        const bool spared = *a_case.why == '\0' && a_case.lost > 100'000 && a_case.lost < 106'000;
        EXPECT_EQ(exemptions.needs_help(a_case.fitting.lines.front()),
                  stretched && spared ? left_out : a_case.why);
      }
    }
  }
}

// A bring-up programs the codecs no sooner than a card has settled for six seconds after the MP's command, a
// module for three, and a VINETIC-xT loads at once: a codec fault under way that ends before then is met by
// none, unless a look that waits for the trace makes it end later than planned; one that begins after the
// command may be later still. A reset, or a restart where it is sure, runs anew and alone decides: the MP's
// restart (2D/0) of a SLAC card that may be out of service after a failed bring-up may be dropped, but not
// that of a universal card or a VINETIC-xT, whose failed bring-ups keep it in service.
TEST(Exemptions, LeaveOutACodecCardOnlyWhereItsLastBringUpMayMeetAFault) {
  constexpr const char* left_out = "a bring-up under a codec fault";
  const Line slac{.slot = 1, .port = 64, .kind = "station", .chip = "codec"};
  const Line slm{.slot = 1, .port = 64, .kind = "station", .chip = "slm codec"};
  const Line vxt{.slot = 1, .port = 64, .kind = "vxt station", .chip = "vxt"};
  const struct {
    const char* what;
    Fitting fitting;
    std::pair<Milliseconds, Milliseconds> fault;              // of the codec
    std::vector<std::pair<Milliseconds, const char*>> steps;  // the MP's commands at their times
    const char* why;
  } cases[] = {
      {"reset, the fault over before the card settles",
       {"slac16", {slac}},
       {95'000, 105'000},
       {{100'000, "send 0B/2 00 00"}},
       ""},
      {"reset, the fault on as the card settles",
       {"slac16", {slac}},
       {95'000, 107'000},
       {{100'000, "send 0B/2 00 00"}},
       left_out},
      {"reset, the fault begun after it",
       {"slac16", {slac}},
       {101'000, 103'000},
       {{100'000, "send 0B/2 00 00"}},
       left_out},
      {"reset, the module settled before the fault's end",
       {"uni slm trm dxt", {slm}},
       {95'000, 104'000},
       {{100'000, "send 0B/2 00 00"}},
       left_out},
      {"reset, then restarted before the card settles",
       {"slac16", {slac}},
       {95'000, 108'000},
       {{100'000, "send 0B/2 00 00"}, {103'000, "send 2D/0 port 64"}},
       ""},
      {"reset, then restarted after the card may have failed",
       {"slac16", {slac}},
       {95'000, 108'000},
       {{100'000, "send 0B/2 00 00"}, {110'000, "send 2D/0 port 64"}},
       left_out},
      {"reset, then activated after the card may have failed",
       {"slac16", {slac}},
       {95'000, 108'000},
       {{100'000, "send 0B/2 00 00"}, {110'000, "send 0B/0 00 00"}},
       ""},
      {"a module reset, then restarted after it may have failed",
       {"uni slm trm dxt", {slm}},
       {95'000, 108'000},
       {{100'000, "send 0B/2 00 00"}, {110'000, "send 2D/0 port 64"}},
       ""},
      {"restarted under other numbers",
       {"uni slm trm dxt", {slm}},
       {95'000, 108'000},
       {{100'000, "send 0B/2 00 00"}, {109'000, "send 3C/3 01"}, {110'000, "send 2D/0 port 64"}},
       left_out},
      {"a VINETIC-xT reset under the fault",
       {"vxt16", {vxt}},
       {95'000, 102'000},
       {{101'500, "send 0B/2 00 00"}},
       left_out},
      {"a VINETIC-xT restarted after it",
       {"vxt16", {vxt}},
       {95'000, 102'000},
       {{101'500, "send 0B/2 00 00"}, {103'000, "send 2D/0 port 64"}},
       ""},
  };
  for (const bool stretched : {false, true}) {
    for (const auto& a_case : cases) {
      SCOPED_TRACE(a_case.what);
      Exemptions exemptions(0);
      exemptions.fitted(1, a_case.fitting, 0);
      exemptions.started_up();
      exemptions.codec_fault(64, a_case.fault.first, a_case.fault.second);
      for (const auto& [at, step] : a_case.steps) exemptions.follow(*sent_by(step), at);
      if (stretched) exemptions.may_stretch(101'000, 102'000);
      const bool spared = *a_case.why == '\0' && a_case.steps.size() == 1;
      EXPECT_EQ(exemptions.needs_help(a_case.fitting.lines.front()),
                stretched && spared ? left_out : a_case.why);
    }
  }
}

// The MP's PCM coding holds the main loop for 6.4 s, and with it a bring-up under way, which may then still
// program its codecs as a fault that comes after its usual time meets them.
TEST(Exemptions, LeaveOutACodecCardWhoseBringUpTheMainLoopHoldsIntoAFault) {
  const Line slac{.slot = 1, .port = 64, .kind = "station", .chip = "codec"};
  const Fitting card{"slac16", {slac}};
  const struct {
    const char* what;
    std::optional<Milliseconds> held_from;  // for 6.9 s
    const char* why;
  } cases[] = {
      {"not held", std::nullopt, ""},
      {"held as the card settles", 105'000, "a bring-up under a codec fault"},
      {"held once the codecs are programmed", 116'000, ""},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, card, 0);
    exemptions.started_up();
    exemptions.follow(*sent_by("send 0B/2 00 00"), 100'000);
    if (a_case.held_from) exemptions.main_loop_held(*a_case.held_from, *a_case.held_from + 6'900);
    exemptions.codec_fault(64, 118'000, 120'000);
    EXPECT_EQ(exemptions.needs_help(slac), a_case.why);
  }
}

// A hybrid's SLAC that has lost its clock or a channel's set-up waits for the MP's reset, and the rest of the
// card works on; put back too soon to be missed, the whole card waits.
TEST(Exemptions, LeaveOutOnlyTheStationsOfAHybridWhoseSlacLostItsSetUp) {
  const Line station{.slot = 1, .port = 64, .kind = "station", .chip = "hybrid codec"};
  const Line phone{.slot = 1, .port = 72, .kind = "phone", .chip = "qdasl"};
  for (const bool reseated : {false, true}) {
    SCOPED_TRACE(reseated ? "put back unseen" : "its set-up lost");
    Exemptions exemptions(0);
    exemptions.fitted(1, {"hybrid-slac", {station, phone}}, 0);
    exemptions.started_up();
    if (reseated) {
      exemptions.needs_reset(64, 100'000);
    } else {
      exemptions.needs_reset(64);
      exemptions.story_ends(64, 100'000, true);
    }
    EXPECT_EQ(exemptions.needs_help(station), "a reset");
    EXPECT_EQ(exemptions.needs_help(phone), reseated ? "a reset" : "");
    exemptions.follow(*sent_by("send 0B/2 00 00"), 110'000);
    EXPECT_EQ(exemptions.needs_help(station), "");
    EXPECT_EQ(exemptions.needs_help(phone), "");
  }
}

// A VINETIC-xT card loads within 8 s of what began it, and a card that reloads by itself goes on loading
// until the fault that made it reload has ended: only a chip fault under way meanwhile fails the load. A SLAC
// card may still program its codecs 15 s after its reset.
TEST(Exemptions, LeaveOutAVineticCardOnlyWhereItLoadsUnderAChipFault) {
  constexpr const char* left_out = "a bring-up under a codec fault";
  const Line slac{.slot = 1, .port = 64, .kind = "station", .chip = "codec"};
  const Line vxt{.slot = 1, .port = 64, .kind = "vxt station", .chip = "vxt"};
  const struct {
    const char* what;
    Fitting fitting;
    std::vector<Milliseconds> reloads;  // the card reloads by itself from then
    Milliseconds fault;                 // of the chip, for 2 s from then
    const char* why;
  } cases[] = {
      {"a VINETIC-xT loaded before the fault", {"vxt16", {vxt}}, {}, 110'000, ""},
      {"a VINETIC-xT still loading", {"vxt16", {vxt}}, {}, 106'000, left_out},
      {"a SLAC card that may still program its codecs", {"slac16", {slac}}, {}, 110'000, left_out},
      {"a VINETIC-xT reloaded before the fault", {"vxt16", {vxt}}, {120'000}, 130'000, ""},
      {"a VINETIC-xT that reloads until its fault ends",
       {"vxt16", {vxt}},
       {120'000, 135'000},
       137'000,
       left_out},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, a_case.fitting, 0);
    exemptions.started_up();
    exemptions.follow(*sent_by("send 0B/2 00 00"), 100'000);
    for (const Milliseconds at : a_case.reloads) exemptions.reloads(1, at);
    exemptions.codec_fault(64, a_case.fault, a_case.fault + 2'000);
    EXPECT_EQ(exemptions.needs_help(a_case.fitting.lines.front()), a_case.why);
  }
}

// A VINETIC-xT ground key's end that junk in its chip's outbox may have dropped holds the line unfed until a
// bring-up of the card from the start; the other lines of the card run on.
TEST(Exemptions, LeaveOutAVineticLineWhoseGroundKeyEndJunkMayHaveDropped) {
  const Line keyed{.slot = 1, .port = 66, .kind = "vxt station", .chip = "vxt"};
  const Line other{.slot = 1, .port = 67, .kind = "vxt station", .chip = "vxt"};
  const struct {
    const char* what;
    Milliseconds junk;       // in the outbox then; the key lasts from 100 s to 102 s
    const char* chip_fault;  // from 99 s, and over at 103 s
    const char* step;        // of the MP's, at 110 s
    bool held;
  } cases[] = {
      {"junk while the key lasts", 101'000, nullptr, nullptr, true},
      {"junk before the key began", 99'000, nullptr, nullptr, false},
      {"junk after the key ended", 102'500, nullptr, nullptr, false},
      {"an overstated count as the key begins", 0, "overstated", nullptr, true},
      {"another fault of the chip", 0, "mute", nullptr, false},
      {"junk, then the MP's activation", 101'000, nullptr, "send 0B/0 00 00", true},
      {"junk, then the MP's reset", 101'000, nullptr, "send 0B/2 00 00", false},
      {"junk, then the MP's restart", 101'000, nullptr, "send 2D/0 port 64", false},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, {"vxt16", {keyed, other}}, 0);
    exemptions.started_up();
    if (a_case.chip_fault) exemptions.chip_fault(1, std::string_view(a_case.chip_fault) == "overstated");
    if (a_case.junk == 99'000) exemptions.junk_events(1);
    exemptions.ground_key(66, false, true);
    if (a_case.junk == 101'000) exemptions.junk_events(1);
    exemptions.ground_key(66, false, false);
    exemptions.ground_key(66, true, false);
    if (a_case.chip_fault) exemptions.chip_fault(1, false);
    if (a_case.junk == 102'500) exemptions.junk_events(1);
    if (a_case.step) exemptions.follow(*sent_by(a_case.step), 110'000);
    EXPECT_EQ(exemptions.needs_help(keyed), a_case.held ? held_by_ground_key : "");
    EXPECT_EQ(exemptions.resets_for_a_ground_key(1), a_case.held);
    EXPECT_EQ(exemptions.needs_help(other), "");
  }
}

// What a codec has lost of its set-up (a hybrid's, which no job watches, or an SLM channel's), or a card put
// back too soon to be missed, comes back with a bring-up from the start that begins after the fault's story
// has ended: the MP's reset (0B/2), or its restart (2D/0) of a card that it surely takes.
TEST(Exemptions, LeaveOutALineThatNeedsAResetUntilABringUpFromTheStart) {
  const Line hybrid{.slot = 1, .port = 64, .kind = "station", .chip = "hybrid codec"};
  const struct {
    const char* what;
    Milliseconds story_ends;  // a story from 100 s needs a reset
    const char* step;         // at 110 s
    bool codec_fault;         // the codec answers nothing from 111 s to 130 s
    const char* why;
  } cases[] = {
      {"no reset since", 100'000, "send 0B/0 00 00", false, "a reset"},
      {"reset after the story", 100'000, "send 0B/2 00 00", false, ""},
      {"restarted after the story", 100'000, "send 2D/0 port 64", false, ""},
      {"reset before the story's end", 120'000, "send 0B/2 00 00", false, "a reset"},
      {"reset under a codec fault", 100'000, "send 0B/2 00 00", true, "a bring-up under a codec fault"},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, {"hybrid-slac", {hybrid}}, 0);
    exemptions.started_up();
    exemptions.needs_reset(64);
    exemptions.story_ends(64, a_case.story_ends, true);
    if (a_case.codec_fault) exemptions.codec_fault(64, 111'000, 130'000);
    exemptions.follow(*sent_by(a_case.step), 110'000);
    EXPECT_EQ(exemptions.needs_help(hybrid), a_case.why);
  }
}

// A DuSLIC-xT slot taken out of service after five failed recoveries comes back with the MP's activation once
// its chip's trouble has passed; a card whose phones drew too much line power may draw it still.
TEST(Exemptions, LeaveOutACardThatNeedsAnActivationUntilOneAfterItsTrouble) {
  const Line dxt{.slot = 1, .port = 64, .kind = "station", .chip = "dxt"};
  const Line phone{.slot = 1, .port = 64, .kind = "phone", .chip = "qdasl"};
  const struct {
    const char* what;
    Line line;
    Milliseconds trouble_ends;  // that of another story with steps for the chip
    const char* step;           // at 110 s
    const char* why;
  } cases[] = {
      {"activated after the story", dxt, 0, "send 0B/0 00 00", ""},
      {"activated for another line processor", dxt, 0, "send 0B/0 01 00", "an activation"},
      {"reset after the story", dxt, 0, "send 0B/2 00 00", "an activation"},
      {"activated while the chip is still troubled", dxt, 115'000, "send 0B/0 00 00", "an activation"},
      {"activated after too much line power", phone, 0, "send 0B/0 00 00", "an activation"},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, {a_case.line.chip == "dxt" ? "uni dxt none none" : "dli16", {a_case.line}}, 0);
    exemptions.started_up();
    if (a_case.line.kind == "phone") {
      for (unsigned port = 64; port < 80; ++port) exemptions.phone_plugged(port, 2);
    } else {
      exemptions.needs_activation(1);
      exemptions.story_ends(64, 100'000, true);
      exemptions.story_ends(65, a_case.trouble_ends, true);
    }
    exemptions.follow(*sent_by(a_case.step), 110'000);
    EXPECT_EQ(exemptions.needs_help(a_case.line), a_case.why);
  }
}

// A DuSLIC-xT chip whose firmware fails runs on as it is: only an initialisation of the chip meanwhile, such
// as its recovery after a restart, fails, and leaves the card out.
TEST(Exemptions, LeaveOutADuslicCardOnlyWhereItsChipIsInitialisedUnderAFault) {
  const Line dxt{.slot = 1, .port = 64, .kind = "station", .chip = "dxt"};
  const struct {
    const char* what;
    std::optional<Milliseconds> restart;  // of the chip
    const char* why;
  } cases[] = {
      {"running through the fault", {}, ""},
      {"restarted under the fault", 105'000, "a bring-up under a codec fault"},
      {"restarted long before the fault", 80'000, ""},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, {"uni dxt none none", {dxt}}, 0);
    exemptions.started_up();
    if (a_case.restart) exemptions.chip_recovers(64, *a_case.restart);
    exemptions.codec_fault(64, 100'000, 110'000);
    EXPECT_EQ(exemptions.needs_help(dxt), a_case.why);
    // Five failed tries of the recovery take the slot out of service: the MP's orders are dropped until it
    // activates the card once the fault has ended.
    EXPECT_EQ(exemptions.needs_activation_only(1), *a_case.why != '\0');
    exemptions.follow(*sent_by("send 0B/0 00 00"), 112'000);
    EXPECT_FALSE(exemptions.needs_activation_only(1));
  }
}

// A DuSLIC-xT chip that stays dead for 7 s or more fails the fifth try of its module's bring-up, and its slot
// waits for the MP's activation; one mended sooner comes up by itself, unless a look that waits for the
// trace, planned before or after the death, may have held up its mending.
TEST(Exemptions, LeaveOutADeadChipsCardOnlyWhereItMayHaveStayedDeadForLong) {
  const Line dxt{.slot = 1, .port = 64, .kind = "station", .chip = "dxt"};
  const struct {
    const char* what;
    Milliseconds dead;  // from 100 s for so long
    std::optional<std::pair<Milliseconds, Milliseconds>>
        look;  // that waits, planned before the death or after
    bool look_first;
    const char* why;
  } cases[] = {
      {"mended after 6 s", 6'000, {}, false, ""},
      {"mended after 7 s", 7'000, {}, false, "an activation"},
      {"a look before, across the death", 6'000, {{95'000, 101'000}}, true, "an activation"},
      {"a look after, across the death", 6'000, {{103'000, 104'000}}, false, "an activation"},
      {"a look after the mending", 6'000, {{107'000, 110'000}}, false, ""},
  };
  for (const bool activated : {false, true}) {
    for (const auto& a_case : cases) {
      SCOPED_TRACE(a_case.what);
      Exemptions exemptions(0);
      exemptions.fitted(1, {"uni dxt none none", {dxt}}, 0);
      exemptions.started_up();
      if (a_case.look && a_case.look_first) exemptions.may_stretch(a_case.look->first, a_case.look->second);
      exemptions.chip_dead(1, 100'000, 100'000 + a_case.dead);
      if (a_case.look && !a_case.look_first) exemptions.may_stretch(a_case.look->first, a_case.look->second);
      if (activated) exemptions.follow(*sent_by("send 0B/0 00 00"), 120'000);
      EXPECT_EQ(exemptions.needs_help(dxt), activated ? "" : a_case.why);
    }
  }
}

// Only the MP's activation admits a fitted card to the line power: one sent while the ports have other
// numbers is dropped, and a reset admits none. Trunks draw no line power.
TEST(Exemptions, LeaveOutAFittedCardUntilAnActivationIsTaken) {
  const Line phone{.slot = 2, .port = 132, .kind = "phone", .chip = "qdasl"};
  const Line loop{.slot = 2, .port = 128, .kind = "loop", .chip = ""};
  const struct {
    const char* what;
    Fitting fitting;
    std::vector<const char*> steps;
    const char* why;
  } cases[] = {
      {"activated", {"uni none dlm bri", {phone}}, {"send 0B/0 00 01"}, ""},
      {"activated under other numbers, then reset",
       {"uni none dlm bri", {phone}},
       {"send 3C/3 01", "send 0B/0 00 01", "send 3C/3 00", "send 0B/2 00 01"},
       "an activation"},
      {"reset, then activated", {"uni none dlm bri", {phone}}, {"send 0B/2 00 01", "send 0B/0 00 01"}, ""},
      {"a trunk card reset", {"loop4", {loop}}, {"send 0B/2 00 01"}, ""},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.started_up();
    exemptions.fitted(2, a_case.fitting, 100'000);
    Milliseconds now = 101'000;
    for (const char* step : a_case.steps) exemptions.follow(*sent_by(step), now += 1'000);
    EXPECT_EQ(exemptions.needs_help(a_case.fitting.lines.front()), a_case.why);
    EXPECT_EQ(exemptions.waits_for_help(2), *a_case.why != '\0');
  }
}

// A card back before card supervision could see it go keeps its activation and its line power; one that went
// for good waits for the MP's activation of the card that comes in.
TEST(Exemptions, KeepACardPutBackUnseenAsItWas) {
  const Line station{.slot = 1, .port = 64, .kind = "station", .chip = "no chip"};
  const Fitting slc{"slc16", {station}};
  for (const bool unseen : {true, false}) {
    SCOPED_TRACE(unseen ? "put back unseen" : "changed");
    Exemptions exemptions(0);
    exemptions.fitted(1, slc, 0);
    exemptions.started_up();
    exemptions.pulled(1, unseen, 60'000, 60'500);
    exemptions.fitted(1, slc, 60'500);
    if (unseen) exemptions.put_back_unseen(1);
    EXPECT_EQ(exemptions.needs_help(station), unseen ? "" : "an activation");
    EXPECT_EQ(exemptions.runs(1), unseen);
  }
}

// A burst from the driver empties the message pool ahead of the loss of an access pair's line that the task
// server has still to serve: one read with it while the device cannot be read, or one that comes within the
// passes that the loss takes, 50 ms to read it and 100 ms for each of its two accesses. A burst that came
// first, or that comes once the loss has been served, leaves the pair's calls to be compared.
TEST(Exemptions, LeaveOutTheCallsOfAnAccessPairWhoseLineLossABurstMayStarve) {
  const Line pair{.slot = 1, .port = 64, .kind = "access pair", .chip = "no chip"};
  const Line other{.slot = 1, .port = 68, .kind = "access pair", .chip = "no chip"};
  struct Burst {
    const char* what;
    bool reads_fail;     // from 99 s until 101 s
    Milliseconds burst;  // the line goes down at 100 s
    bool in_doubt;
  };
  const Burst bursts[] = {
      {"at once", false, 100'000, true},
      {"as the second access is served", false, 100'250, true},
      {"once the loss is served", false, 100'300, false},
      {"just before", false, 99'990, false},
      {"held while reads fail", true, 100'500, true},
      {"held while reads fail, before the loss", true, 99'500, true},
  };
  for (const Burst& a_case : bursts) {
    SCOPED_TRACE(a_case.what);
    Exemptions exemptions(0);
    exemptions.fitted(1, {"uni bri bri dxt", {pair, other}}, 0);
    exemptions.started_up();
    if (a_case.reads_fail) exemptions.isdn_reads(true);
    const auto step = [&](Milliseconds now) {
      if (now == 100'000) exemptions.access_lines_lost({pair}, now);
      if (now == a_case.burst) exemptions.isdn_burst(now);
    };
    for (const Milliseconds now : {99'000, 99'500, 99'990, 100'000, 100'250, 100'300, 100'500}) step(now);
    if (a_case.reads_fail) exemptions.isdn_reads(false);
    EXPECT_EQ(exemptions.call_ends_in_doubt(pair), a_case.in_doubt);
    EXPECT_FALSE(exemptions.call_ends_in_doubt(other));
  }
}

// Junk trunk parameters (09/0) leave a trunk in the check while they let its call go as its set-up's did: a
// loop-start or ground-start trunk's ring detection time within the call's second and no caller ID before the
// first ring; an E&M trunk's start type, and the times that its call reads within what it waits for. Any
// other trunk waits for the MP's settings.
TEST(Exemptions, LeaveOutATrunkOnlyWhereJunkParametersChangeItsCall) {
  constexpr const char* left_out = "junk settings of the port";
  const struct {
    const char* card;
    const char* kind;
    const char* steps;  // the set-up's and the junk, separated by `;`
    const char* why;
  } cases[] = {
      {"loop4", "loop", "send 09/0 port 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00", ""},
      {"ground", "ground", "send 09/0 port 64 FF FF FF 08 FF FF FF 00 FF FF FF FF FF FF", ""},
      {"loop4", "loop", "send 09/0 port 64 06 07 04 09 05 03 00 00 00 00 06 00 00", left_out},
      {"ground", "ground", "send 09/0 port 64 06 07 04 06 05 03 00 01 00 00 06 00 00", left_out},
      {"loop4", "loop", "send 09/0 port 64 06 07 04 06 05 03 00 02 00 00 06 00 00", ""},
      // The time set back by a later command.
      {"loop4", "loop", "send 09/0 port 64 00 00 00 1F; send 09/0 port 64 00 00 00 03", ""},
      // Of another length, or cut short: taken or not, or read from what follows.
      {"loop4", "loop", "send 09/0 port 64 len 12 00 00 00 05", left_out},
      {"loop4", "loop", "send 09/0 port 64 len 12 00 00 00 06", ""},
      {"loop4", "loop", "send 09/0 port 64 00 00 \"x\"", left_out},
      {"loop4", "loop", "send raw size 30 00 00 40 00 1C 00 00 00 09 00 00 00 00 06", ""},
      {"loop4", "loop", "send raw size 30 00 00 40 00 1C 00 00 00 09 00 00 00 00 0C", left_out},
      // Under another line processor's number it may be taken or dropped.
      {"loop4", "loop", "send 3C/3 01; send 09/0 port 64 00 00 00 05; send 3C/3 00", left_out},
      {"loop4", "loop", "send 3C/3 01; send 09/0 port 64 00 00 00 06; send 3C/3 00", ""},
      // An E&M trunk set up with start type 2 (wink) or 3 (straight to talk).
      {"em4", "tie", "send 09/0 port 64 06 07 04 06 05 03 02; send 09/0 port 64 00 00 1F 08 0C 03 02", ""},
      {"em4", "tie", "send 09/0 port 64 06 07 04 06 05 03 02; send 09/0 port 64 06 07 04 06 05 03 01",
       left_out},
      {"em4", "tie", "send 09/0 port 64 06 07 04 06 05 03 02; send 09/0 port 64 06 07 04 06 05 04 02",
       left_out},
      {"em4", "tie", "send 09/0 port 64 06 07 04 06 05 03 02; send 09/0 port 64 06 07 04 06 0D 03 02",
       left_out},
      {"em4", "tie", "send 09/0 port 64 06 07 04 06 05 03 03; send 09/0 port 64 06 07 1F 06 05 1F 03",
       left_out},
      {"em4", "tie", "send 09/0 port 64 06 07 04 06 05 03 03; send 09/0 port 64 00 00 04 06 02 1F 03", ""},
      // The DID/DOD card's and the DID trunks' calls read more.
      {"diddod", "tie", "send 09/0 port 64 06 07 04 06 05 03 00; send 09/0 port 64 00 07 04 06 05 03 00",
       left_out},
      {"did", "did", "send 09/0 port 64 06 07 04 06 05 03 00; send 09/0 port 64 00 07 04 06 05 03 00",
       left_out},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.steps);
    const Line trunk{.slot = 1, .port = 64, .kind = a_case.kind};
    Exemptions exemptions(0);
    const std::string steps = a_case.steps;
    const size_t junk = a_case.card == std::string("em4") || a_case.card == std::string("diddod") ||
                                a_case.card == std::string("did")
                            ? steps.find("; ") + 2
                            : 0;
    if (junk > 0) exemptions.follow_set_up(*sent_by(steps.substr(0, junk - 2)), 64);
    exemptions.fitted(1, {a_case.card, {trunk}}, 0);
    exemptions.started_up();
    for (size_t at = junk; at != std::string::npos;) {
      const size_t end = steps.find("; ", at);
      exemptions.follow(*sent_by(steps.substr(at, end - at)), 1'000);
      at = end == std::string::npos ? end : end + 2;
    }
    EXPECT_EQ(exemptions.needs_help(trunk), a_case.why);
  }
}

// Junk trunk timing (08/0) changes no trunk's call but where it times a ring-down trunk's rings: no call
// dials out.
TEST(Exemptions, LeaveOutOnlyTheRingDownTrunksAfterJunkTrunkTiming) {
  const struct {
    const char* junk;
    bool ring_down_left_out;
  } cases[] = {
      {"send 08/0 00 00 00 1F 01 00 00 0C 1E", false},
      {"send 08/0 00 00 00 21 00 00 00 02 1E", true},
      {"send 08/0 00 00 00 21 00 00 00 0C", true},
      {"send 08/0 len 12 00 00 00 21 00 00 00 0C 1E", false},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.junk);
    Exemptions exemptions(0);
    exemptions.follow(*sent_by(a_case.junk), 1'000);
    EXPECT_EQ(exemptions.needs_help({.slot = 1, .port = 64, .kind = "loop"}), "");
    EXPECT_EQ(exemptions.needs_help({.slot = 1, .port = 64, .kind = "ringdown"}),
              a_case.ring_down_left_out ? "junk trunk timing" : "");
  }
}

// Junk that may have changed the country (0A/1) leaves out a line only where the country's selections change
// its call: the stations' ring mode, the DID trunks' states, the spans' metering.
TEST(Exemptions, LeaveOutOnlyTheLinesWhoseCallsTheJunkCountryChanges) {
  const struct {
    unsigned from;
    const char* junk;
    const char* left_out;  // the kinds of line
  } cases[] = {
      {5, "send 0A/1 00 0E", "cas span"},
      {5, "send 0A/1 00 00", "station"},
      {2, "send 0A/1 00 06", ""},
      {2, "send 0A/1 00 0D", "did"},
      {13, "send 0A/1 00 04", "did"},
      {5, "send 0A/1 00 03 \"x\"", ""},
      {5, "send 0A/1 len 9 00 00", "station did cas span"},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.junk);
    Exemptions exemptions(a_case.from);
    exemptions.follow(*sent_by(a_case.junk), 1'000);
    std::string left_out;
    for (const char* kind : {"station", "loop", "tie", "ground", "ringdown", "did", "cas span"}) {
      if (!exemptions.needs_help({.slot = 1, .port = 64, .kind = kind}).empty())
        left_out += (left_out.empty() ? "" : " ") + std::string(kind);
    }
    EXPECT_EQ(left_out, a_case.left_out);
  }
}

// Junk station timing (08/1) leaves the stations out where it may have changed their hook times or the first
// cadence, with which their calls ring them.
TEST(Exemptions, LeaveOutTheStationsOnlyWhereJunkTimingChangesTheirCalls) {
  const struct {
    const char* junk;
    const char* why;
  } cases[] = {
      {"send 08/1 01 00 00 03 01 01 01 01", ""},
      {"send 08/1 01 00 00 00 01 01 01 01", "junk station timing"},
      {"send 08/1 01 00 00 00 04 02 04 1E", ""},
      {"send 08/1 01 00 00 03 01 \"x\"", ""},
      {"send 08/1 01 00 00 \"x\"", "junk station timing"},
      {"send 08/1 00 00 00 64 05 23 50", "junk station timing"},
      {"send 08/1 00 00 00 64 04 23 50", ""},
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.junk);
    Exemptions exemptions(5);
    exemptions.follow(*sent_by(a_case.junk), 1'000);
    EXPECT_EQ(exemptions.needs_help({.slot = 1, .port = 64, .kind = "station"}), a_case.why);
  }
}

}  // namespace
}  // namespace soak
