// What the MP's orders and the users' steps leave each station line showing, as far as the steps say it
// plainly, for the check before the MP's help.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/soak/commands.h"
#include "tests/soak/exemptions.h"

namespace soak {

// A station's card confirms an off-hook the MP's hook time after the loop closed, give or take its sampling
// and a chip's hook event; the MP's hook times may go up to 255 samples of 10 ms.
constexpr Milliseconds default_off_hook_time = 40;

class LineModel {
 public:
  // A user's step on a line (`line N ...`); the card samples its hooks from `sampled_from` on.
  void follow_line(const std::vector<sim::script::Word>& words, Milliseconds now, Milliseconds sampled_from);
  // The MP's commands, as they go out; `renumbered` while the line processor has another number.
  void follow(const Sent& sent, bool renumbered);
  void forget_lamps(unsigned slot, const std::string& why);

  bool left_lit(unsigned port) const { return lamps_[port].lit; }
  // Why the lit lamp of a station on `card` is not checked, or nothing where it must show.
  std::string lamp_left_out(const Line& line, const std::string& card, bool by_polarity,
                            const Exemptions& exemptions) const;

 private:
  // What the MP has left a station's waiting-message lamp at. Where the steps do not say, `unknown` says why.
  struct Lamp {
    bool lit = false;
    bool ringing = false;
    bool ring_ordered = false;  // until the MP calls the ring off, answered or not
    bool off_hook = false;
    std::optional<Milliseconds> closed_while_ringing;  // since when, where its card can see it
    std::string unknown;
  };

  void forget_lamps(const std::string& why);
  void follow_hook_time(const Sent& sent);

  std::array<Lamp, port_count> lamps_{};
  Milliseconds off_hook_time_ = default_off_hook_time;
};

}  // namespace soak
