// What the MP has last ordered each digital phone's lamps and ringer, and when, for the check before the MP's
// help: once an order has reached the phone, the phone shows it (`phone N show`) until the next.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/soak/commands.h"
#include "tests/soak/exemptions.h"

namespace soak {

// How long the line processor may take to get an order to a phone whose link stays up: the LED refresh looks
// at every LED within 200 ms, and a link out of step holds the general queue back for three polls, about 4 s.
constexpr Milliseconds phone_order_delivery = 10'000;

class PhoneModel {
 public:
  // A card comes in: each of its digital lines passes the MP's ring on, but on a VINETIC-xT hybrid.
  void fitted(const Fitting& fitting);
  // A terminal plugged in (`phone N plug [type T]`) or out: it has been told nothing, but what was under way
  // to the line as it came may still reach it.
  void plugged(unsigned port, std::optional<unsigned> type, Milliseconds now);
  // The MP's commands, as they go out.
  void follow(const Sent& sent, Milliseconds now);
  // What was just sent to the phones of a card that may not run (one fitted and not yet activated, or whose
  // bring-up may have failed) may have been dropped.
  void card_may_not_run(unsigned slot, Milliseconds now);
  // The platform refused a line interrupt at load until then: the links come up only once it is registered.
  void interrupts_refused_until(Milliseconds mended) { links_up_from_ = std::max(links_up_from_, mended); }

  // What `phone N shows` must match, and why each part left out is; `in_doubt` says why an order sent then
  // may not have reached the phone, or nothing.
  struct Look {
    std::string expected;
    std::vector<std::string> left_out;
    unsigned rings = 0;  // checked
    unsigned lamps = 0;
  };
  Look look(unsigned port, const std::function<std::string(Milliseconds at)>& in_doubt) const;

 private:
  struct Order {
    uint8_t command = 0;  // the LED state (80 to 87), or the ring's value (B8 to C0)
    Milliseconds at = 0;
    std::string unknown;  // why the steps do not say what it was
  };
  struct Phone {
    bool key_phone = true;            // its terminal takes the MP's LED numbers as a key phone does
    bool rings = true;                // its card passes the MP's ring on
    std::optional<Order> ring;        // none since its terminal was plugged in
    std::map<unsigned, Order> lamps;  // by the MP's LED number
    Milliseconds unsure_until = 0;    // after a flood for the phone, or junk that names it
    Milliseconds linked_from = 0;     // a terminal plugged in brings its link up only after a while
  };

  void follow_leds(const Sent& sent, Milliseconds now);
  void follow_ring(const Sent& sent, Milliseconds now);
  void forget_all(const std::string& why, Milliseconds now, bool lamps, bool rings);

  std::array<Phone, port_count> phones_{};
  Milliseconds unsure_until_ = 0;  // after junk or a flood that may fill every phone's queue
  // A phone plugged in before the MP's bring-up is up some 2 s after its card, and the cards have all come up
  // as it ends.
  Milliseconds links_up_from_ = 15'000;
  int64_t line_processor_ = 0;  // its number (3C/3), which moves the ports that it owns; -1 where in doubt
};

}  // namespace soak
