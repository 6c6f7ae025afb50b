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

// What a station's wires must show once the faults have passed, as `line N show` traces it: each part
// "on", "off", or "*" where the steps leave it in doubt, with the reason in `left_out`.
struct StationState {
  std::string feed = "*";
  std::string lamp = "*";
  std::string reversal = "*";
  std::string ringing = "*";
  std::string path = "*";
  bool rings = false;                 // a ring that surely goes on in its cadence
  std::vector<std::string> left_out;  // "reversal, a reversal ordered" and the like
};

class LineModel {
 public:
  // A user's step on a line (`line N ...`); the card samples its hooks from `sampled_from` on.
  void follow_line(const std::vector<sim::script::Word>& words, Milliseconds now, Milliseconds sampled_from);
  // The MP's commands, as they go out, before `exemptions` follows them.
  void follow(const Sent& sent, const Exemptions& exemptions, Milliseconds now);
  // A fault of a card's chip or codec: junk from it may hide a hang-up or fake a lift.
  void chip_fault(unsigned slot);
  // A codec of the card has lost its clock or a channel's set-up: the card's codec check programs it again.
  void codec_set_up_lost(unsigned slot, Milliseconds now);
  // A cleared channel leaves its line unfed until then, which may release the call on it.
  void channel_cleared(unsigned port) { stations_[port].call_reversed = false; }
  // A step for a DuSLIC-xT chip (`dxt N ...`).
  void follow_dxt(const std::vector<sim::script::Word>& words, Milliseconds now);
  // A step for a VINETIC-xT line (`vxt N ...`).
  void follow_vxt(const std::vector<sim::script::Word>& words, Milliseconds now);
  // The platform refuses the line-card receive interrupt (`fail irq 34`), through which alone the DuSLIC-xT
  // chips' events come. The line processor asks for it only at a few bring-ups, and once it has failed it
  // may not ask again in the run: a chip's heat or ground fault that it may never hear of leaves its line's
  // feed as the line processor's last order set it.
  void chip_events_may_be_lost() { chip_events_unsure_ = true; }
  // The MP's PCM coding holds the main loop from then to then: what its services would have done after
  // then, they may do that much later.
  void main_loop_held(Milliseconds from, Milliseconds until);
  void fitted(unsigned slot, const Fitting& fitting, Milliseconds now);
  // The card goes out; the one that comes in takes the MP's orders once the MP activates it.
  void pulled(unsigned slot, bool surely_seen);
  // The card is back before card supervision could have seen it go, and runs on as it was: it takes the MP's
  // orders, and the MP's activation that follows brings none of its lines up.
  void put_back_unseen(unsigned slot);

  bool left_lit(unsigned port) const { return stations_[port].lit; }
  // Whether a loop that the MP opened (0C/0) must be unfed now: once the line processor has carried out the
  // order, and until its time is up.
  bool surely_open(unsigned port, Milliseconds now) const {
    const Station& station = stations_[port];
    return station.surely_open_until && now >= station.surely_open_from && now < *station.surely_open_until;
  }
  // When the loop that the MP opened last (0C/0) may end, where it surely is unfed until then.
  std::optional<Milliseconds> open_until(unsigned port) const { return stations_[port].surely_open_until; }
  // Whether a DuSLIC-xT line's thermal rest must still keep it unfed now.
  bool surely_hot(unsigned port, Milliseconds now) const {
    return stations_[port].surely_hot_until && now < *stations_[port].surely_hot_until;
  }
  // Whether nothing may have left the station's line unfed, so that a story may check what it does. A story
  // that checks its line lifts and hangs up first, as the chip may have lost a hang-up, the loop may have
  // been left closed, or a reversal or a ring go on.
  bool is_settled(unsigned port) const;
  // Why the lit lamp of a station on `card` is not checked, or nothing where it must show.
  std::string lamp_left_out(const Line& line, const std::string& card, bool by_polarity,
                            const Exemptions& exemptions) const;
  // What the MP's last orders call for on a station that needs no help, in a country that shows a waiting
  // message `by_polarity` or not.
  StationState expected(const Line& line, bool by_polarity, Milliseconds now);
  // Whether the station must show the MP's reversal of its call now, while the run goes on.
  bool shows_call_reversed(const Line& line, Milliseconds now) const;
  // Whether the station is off-hook, but its card may not yet have confirmed the lift.
  bool lift_unconfirmed(unsigned port, Milliseconds now) const {
    return stations_[port].off_hook && !in_confirmed_call(stations_[port], now);
  }

 private:
  // What the MP has left a station at. Where the steps do not say, `unknown` says why.
  struct Station {
    bool lit = false;
    bool ringing = false;
    bool ring_ordered = false;  // until the MP calls the ring off, answered or not
    bool off_hook = false;
    bool taken_from_lamp = false;  // by a reversal or an open loop since the MP last switched the lamp
    std::optional<Milliseconds> closed_while_ringing;  // since when
    bool closed_unseen = false;  // that closure, where its card may not yet sample the hooks
    // Until its card has surely taken the loop's last opening for a hang-up, it may hold the station
    // off-hook.
    Milliseconds off_hook_to_card_until = 0;
    std::string unknown;       // the lamp's
    std::string dark_unknown;  // whether an unlit one is dark
    std::string ring_unknown;
    // What may still reverse the line: an order (0C/4), a waiting message shown by polarity, or junk. A
    // hang-up that its card sees ends each.
    bool reversal_ordered = false;
    bool lit_since_release = false;
    std::string reversal_unknown;
    std::string feed_unknown;  // until a hang-up that its card sees
    // A DuSLIC-xT line that its chip disabled at rest, where nothing since may have fed it again.
    bool surely_disabled = false;
    bool closed_while_disabled = false;  // a closure that its chip reported, which takes the line for active
    std::string path_unknown;  // its chip's junk events may have faked a lift, until its next hang-up
    // A loop that the MP opened (0C/0): from once the line processor has carried the order out until its time
    // is up, and where nothing may have ended it sooner.
    Milliseconds surely_open_from = 0;
    std::optional<Milliseconds> surely_open_until;
    std::optional<Milliseconds> fed_again_at;  // in standby, as such a loop's time ends
    // A VINETIC-xT line's rest after heat, which its card may still hold it in: it sees no hook meanwhile.
    Milliseconds rest_may_hold_until = 0;
    // A DuSLIC-xT line's thermal rest, where nothing may have brought its module up meanwhile.
    std::optional<Milliseconds> surely_hot_until;
    // Until the MP's orders, an open loop, its chip's recovery or its card's bring-up may still set the line.
    Milliseconds unsettled_until = 0;
    std::optional<Milliseconds> held_since;   // the loop closed for good, where its card can see it
    std::optional<Milliseconds> released_at;  // a hang-up of a confirmed lift, until its card confirms it
    bool release_unsure = false;              // its chip may have lost the next hang-up
    // The MP's reversal of a call that its card had confirmed: a SLAC card keeps it as long as the call, also
    // across the MP's restart of the card, and any change of the line's state ends it.
    bool call_reversed = false;
  };

  struct Card {
    bool activated = true;             // by the MP's bring-up at start
    bool has_dxt = false;              // whose modules an activation resets
    Milliseconds seen_from = 0;        // by card supervision once it has come in; never in an empty slot
    Milliseconds restarted_until = 0;  // while the MP's restart, reset or activation may still bring it up
    Milliseconds held_until = 0;       // in reset by the MP's reset, which card supervision waits out
    std::optional<Milliseconds> restarted_at;    // by the MP (2D/0), last
    std::optional<Milliseconds> set_up_lost_at;  // by a codec, last
    // As the card was when it went, for one that is back before card supervision could see it go.
    bool activated_before_pull = true;
    Milliseconds seen_before_pull = 0;
  };

  void disabled_by_chip(unsigned port, Milliseconds now);
  void follow_open_loops(const Sent& sent, bool renumbered, Milliseconds now);
  void forget_lamps(unsigned slot, const std::string& why, bool brought_up);
  void forget_all(const std::string& why);
  void follow_renumbered(const Sent& sent);
  void follow_card_command(const Sent& sent, const Exemptions& exemptions, Milliseconds now);
  void follow_order(const Sent& sent, Station& lamp, bool bringing_up, Milliseconds now);
  void restarted(unsigned slot, Milliseconds now);
  void forget(Station& station, const std::string& why);
  void follow_hook_time(const Sent& sent);
  void settle(Station& station, Milliseconds now) const;
  bool in_confirmed_call(const Station& station, Milliseconds now) const;

  std::array<Station, port_count> stations_{};
  // Ports whose card keeps no lamp order, as the SLC hybrid and any line but a station: the port keeps the
  // MP's last message waiting that a card took, and the next card in the slot shows that.
  std::array<bool, port_count> without_lamps_{};
  std::array<Card, slot_count> cards_{};
  // Of each module place: a step for a DuSLIC-xT chip that may have its module brought up again.
  std::array<Milliseconds, port_count / ports_per_module> recovering_until_{};
  Milliseconds off_hook_time_ = default_off_hook_time;
  Milliseconds shortest_off_hook_time_ = default_off_hook_time;  // of those that the MP may have set
  Milliseconds commands_unsure_until_ = 0;  // after junk or a flood, which may hold up the orders behind it
  Milliseconds main_loop_held_until_ = 0;   // by the MP's PCM coding
  bool chip_events_unsure_ = false;         // see chip_events_may_be_lost()
};

}  // namespace soak
