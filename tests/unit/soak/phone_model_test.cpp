// What the soak expects a digital phone to show once the faults have passed, from the MP's ring and LED
// orders; each case a short story on the phone of port 64, then what `phone 64 shows` must match.
#include "tests/soak/phone_model.h"

#include <gmock/gmock.h>

#include "tests/fuzz/grammar.h"

namespace soak {
namespace {

constexpr unsigned port = 64;
const Fitting dli16{.card = "dli16", .lines = {{.slot = 1, .port = port, .kind = "phone", .chip = "qdasl"}}};
const Fitting hybrid_vxt{.card = "hybrid-vxt",
                         .lines = {{.slot = 1, .port = port, .kind = "phone", .chip = "qdasl"}}};

struct Case {
  const char* story;  // steps at the given times, in ms: "20000 send 11/1 port 64 40 00 05 00", "30000 upset"
  const char* expected;
  const Fitting& fitting = dli16;
};

// `upset` stands for a step that may take the phone's link down, as the plan finds it among the stories.
std::string play(const Case& a_case) {
  PhoneModel model;
  model.fitted(a_case.fitting);
  model.plugged(port, 0x30, 0);
  std::vector<Milliseconds> upsets;
  for (std::string step : fuzz::split(a_case.story, ';')) {
    step.erase(0, step.find_first_not_of(' '));
    if (step.empty()) continue;
    const size_t space = step.find(' ');
    const Milliseconds now = std::stoul(step.substr(0, space));
    const std::string rest = step.substr(space + 1);
    if (rest == "upset") {
      upsets.push_back(now);
    } else if (rest.starts_with("plug")) {
      model.plugged(port, rest == "plug" ? 0x30 : std::stoul(rest.substr(10)), now);
    } else if (const auto sent = sent_by(rest)) {
      model.follow(*sent, now);
    }
  }
  return model
      .look(port,
            [&](Milliseconds at) {
              const bool upset = std::ranges::any_of(
                  upsets, [&](Milliseconds time) { return time >= at && time <= at + phone_order_delivery; });
              return upset ? std::string("upset") : std::string();
            })
      .expected;
}

TEST(PhoneModel, ExpectsTheLastOrdersThatSurelyReachedThePhone) {
  const Case cases[] = {
      {"", "ring none lamps*"},
      // The last order of each LED, and of the ring; a cadence beyond the eight rings off.
      {"20000 send 11/1 port 64 40 00 05 00; 21000 send 0C/1 port 64 03 00", "ring BB lamps*05:82*"},
      {"20000 send 11/1 port 64 40 00 05 00; 22000 send 11/0 port 64 40 00 05 00 40 00 21 00",
       "ring none lamps*05:80*21:80*"},
      {"20000 send 0C/1 port 64 09 00", "ring B8 lamps*"},
      // A key phone has no LED 48; of two LEDs of one place in its map, the later may replace the earlier.
      {"20000 send 11/1 port 64 40 00 30 00", "ring none lamps*"},
      {"20000 send 11/1 port 64 40 00 10 00; 20100 send 11/2 port 64 40 00 40 00", "ring none lamps*40:83*"},
      // A VINETIC-xT hybrid passes no ring on; a console takes other LED numbers.
      {"20000 send 0C/1 port 64 01 00", "ring none lamps*", hybrid_vxt},
      {"10000 plug type 3; 20000 send 11/1 port 64 40 00 05 00", "ring none lamps*"},
      // The links' first bring-up, and a step that may take the link down while the order goes out.
      {"1000 send 11/1 port 64 40 00 05 00; 1100 send 0C/1 port 64 01 00", "ring * lamps*"},
      {"20000 send 11/1 port 64 40 00 05 00; 21000 send 0C/1 port 64 01 00; 25000 upset", "ring * lamps*"},
      {"20000 send 11/1 port 64 40 00 05 00; 21000 send 0C/1 port 64 01 00; 32000 upset",
       "ring B9 lamps*05:82*"},
      // A terminal plugged in has been told nothing, but what was under way may still reach it.
      {"20000 send 11/1 port 64 40 00 05 00; 21000 send 0C/1 port 64 01 00; 30000 plug", "ring * lamps*"},
      {"20000 send 11/1 port 64 40 00 05 00; 21000 send 0C/1 port 64 01 00; 60000 plug", "ring none lamps*"},
      // Its link comes up only a while later: what goes to it meanwhile may be dropped.
      {"20000 plug; 21000 send 0C/1 port 64 03 00", "ring * lamps*"},
      {"20000 plug; 40000 send 0C/1 port 64 03 00", "ring BB lamps*"},
      // A flood for the phone fills its queue; one for another port leaves it alone.
      {"20000 send 13/0 port 64 times 300 08 05 00; 30000 send 11/1 port 64 40 00 05 00", "ring none lamps*"},
      {"20000 send 13/0 port 65 times 300 08 05 00; 30000 send 11/1 port 64 40 00 05 00",
       "ring none lamps*05:82*"},
      // Junk LED or ring orders may have set any phone. As line processor 1 the line processor owns the ports
      // from 192 on: an order by the old numbers goes astray, but an LED command for one of its new ports
      // sets the LEDs of the entries by their old numbers. Another number may do anything.
      {"20000 send 11/1 port 64 40 00 05 00; 30000 send 11/1 port 64 len 20 40 00", "ring none lamps*"},
      {"20000 send 0C/1 port 64 01 00; 30000 send 0C/1 port 64 times 2 00 00", "ring * lamps*"},
      {"20000 send 11/1 port 64 40 00 05 00; 20000 send 11/1 port 64 40 00 21 00; 30000 send 3C/3 01; "
       "30100 send 11/0 port 64 40 00 21 00; 30200 send 0C/1 port 64 01 00; 30300 send 3C/3 00",
       "ring * lamps*05:82*"},
      {"30000 send 3C/3 01; 30100 send 11/0 port 256 40 00 21 00; 30200 send 3C/3 00",
       "ring none lamps*21:80*"},
      {"20000 send 11/1 port 64 40 00 05 00; 30000 send 3C/3 02; 30100 send 11/0 port 64 40 00 21 00; "
       "30200 send 3C/3 00",
       "ring none lamps*"},
  };
  for (const Case& a_case : cases) EXPECT_EQ(play(a_case), a_case.expected) << a_case.story;
}

}  // namespace
}  // namespace soak
