// What does not come back by itself once the faults have passed, and so leaves a line out of the check before
// the MP's help: each rule of docs/soak.md beside its reason.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/soak/commands.h"
#include "tests/soak/fittings.h"

namespace soak {

constexpr unsigned slot_count = 3;
constexpr unsigned port_count = 192;
constexpr size_t trunk_parameter_count = 13;  // of 09/0

// The MP numbers the cards from slot 1: its card 0 is slot 1, 1 is slot 2, and 2 the board.
constexpr unsigned card_number_of(unsigned slot) { return (slot + slot_count - 1) % slot_count; }
constexpr unsigned slot_of_card(unsigned card) { return (card + 1) % slot_count; }
constexpr unsigned slot_of(unsigned port) { return port >= 128 ? 2 : port >= 64 ? 1 : 0; }

// Why a VINETIC-xT line is left out where a ground key may hold it unfed (`Exemptions::ground_key`).
constexpr const char* held_by_ground_key = "a ground key whose end junk may have dropped";

class Exemptions {
 public:
  explicit Exemptions(unsigned country);

  // A card comes in, or goes out and is put back or changed; one put back soon may not be seen to have gone.
  void fitted(unsigned slot, const Fitting& fitting, Milliseconds now);
  void pulled(unsigned slot, bool may_go_unseen, Milliseconds now, Milliseconds back);
  // The card is back before card supervision could have seen it go: the line processor keeps its activation
  // and its line power.
  void put_back_unseen(unsigned slot);
  // The MP's bring-up activates every card and waits until each runs.
  void started_up();

  // A story's own word that its fault needs the MP's reset or activation, which helps only once the story has
  // ended (`story_ends`); a reset that the slot needs once its card is back, after then.
  void needs_reset(unsigned port) {
    Slot& slot = slots_[slot_of(port)];
    slot.needs_reset[place_of(port)] = slot.reset_awaits_story_end[place_of(port)] = true;
  }
  void needs_reset(unsigned port, Milliseconds after) {
    Slot& slot = slots_[slot_of(port)];
    slot.needs_reset[place_of(port)] = slot.reset_for_more[place_of(port)] = true;
    slot.reset_due_after[place_of(port)] = std::max(slot.reset_due_after[place_of(port)], after);
  }
  void needs_activation(unsigned slot) {
    slots_[slot].needs_activation = slots_[slot].activation_awaits_story_end = true;
  }
  // A DuSLIC-xT chip of the slot reads all ones from then until it is mended.
  void chip_dead(unsigned slot, Milliseconds from, Milliseconds until);
  // A story for the port ends then; one with steps for its card or chip keeps the card in trouble until then.
  void story_ends(unsigned port, Milliseconds end, bool troubles_card);
  // A codec fault of the slot's card, or a stuck register of the board's last digital line, from now until
  // then.
  void codec_fault(unsigned port, Milliseconds now, Milliseconds until);
  // A codec whose clock set-up reads back wrong, from now until then.
  void clock_read_back_fault(unsigned port, Milliseconds now, Milliseconds until);
  // A codec loses its clock then.
  void clock_lost(unsigned port, Milliseconds at);
  // A codec channel loses its set-up (`codec N cleared`): a SLAC card's codec check programs it again, but a
  // hybrid's or an SLM module's waits for the MP's reset.
  void channel_cleared(unsigned port, Milliseconds now);
  void board_register_fault(Milliseconds now, Milliseconds until);
  // A look that waits for the trace from then to then.
  void may_stretch(Milliseconds from, Milliseconds to);
  // The MP's PCM coding holds the main loop from then to then.
  void main_loop_held(Milliseconds from, Milliseconds until);
  // A VINETIC-xT card loads itself again after a fault of its chip, or a DuSLIC-xT module is brought up anew
  // after a chip of it hung or died.
  void reloads(unsigned slot, Milliseconds now) { note_bring_up(slots_[slot], BringUp::may_run, now); }
  // The port's DuSLIC-xT chip has restarted by itself, and its module's recovery initialises it again.
  void chip_recovers(unsigned port, Milliseconds now);
  // A phone of the type that it names is plugged into a digital line.
  void phone_plugged(unsigned port, unsigned type);
  // A VINETIC-xT line's ground key of one level begins or ends (`vxt N groundkey low|high on|off`).
  void ground_key(unsigned port, bool high, bool on);
  // Junk in a VINETIC-xT chip's event outbox (`vxt slot S events ...`), and a fault of the chip that begins,
  // which may be one whose outbox claims more bytes than it holds (`fault overstated`).
  void junk_events(unsigned slot);
  void chip_fault(unsigned slot, bool overstates_events);
  // Whether the line may be held unfed by a ground key whose end was lost, as below.
  bool ground_key_may_hold(unsigned port) const { return port < port_count && ground_keys_[port].held; }
  // brimod's reads of the ISDN device fail or work again; the driver delivers a burst of records, or the
  // lines of access pairs (by their first ports) go down together.
  void isdn_reads(bool failing);
  void isdn_burst(Milliseconds now);
  void access_lines_lost(const std::vector<Line>& lines, Milliseconds now);
  // Whether the MP may not have heard of the end of a call of the access pair, as below.
  bool call_ends_in_doubt(const Line& line) const {
    return line.port < port_count && call_ends_in_doubt_[line.port];
  }

  // The MP's commands, as they go out.
  void follow(const Sent& sent, Milliseconds now);
  // A setting of a line's port, sent as its card is fitted.
  void follow_set_up(const Sent& sent, unsigned port);

  // Why a line is left out of the check before the MP's help, or nothing; where its trunk parameters have
  // been sent again whole, junk before them, or a set-up that another line processor took, is no reason: a
  // trunk's attributes change no signal.
  std::string needs_help(const Line& line, bool parameters_sent_again = false) const;
  bool may_be_out_of_service(const Line& line) const;
  // Whether the board may have been out of service then, after a failed bring-up: the line processor drops
  // the MP's messages for its phones meanwhile, and its links stay up, so the MP sends nothing again.
  bool board_may_have_been_out_of_service(Milliseconds at) const;
  // Whether the MP's activation of the card in the slot keeps it as it is: it has been activated, and no
  // bring-up of the card that an activation would try again may have failed.
  bool runs(unsigned slot) const {
    const Slot& card = slots_[slot];
    return card.activated && (card.reset_only || std::ranges::count(card.bring_up_may_fail, true) == 0);
  }
  // A card that waits for a reset or an activation ends its lines' alarms only once it runs again.
  bool waits_for_help(unsigned slot) const { return waits_for_reset(slot) || needs_activation_only(slot); }
  // Only a line held by a ground key waits for the reset that brings its whole card up again: the other
  // lines run on.
  bool resets_for_a_ground_key(unsigned slot) const;
  bool waits_for_reset(unsigned slot) const {
    return std::ranges::count(slots_[slot].needs_reset, true) > 0 || bring_up_may_have_failed(slot);
  }
  // Whether a bring-up of the card, or of one of its modules, may have met a codec fault and failed.
  bool bring_up_may_have_failed(unsigned slot) const {
    for (unsigned place = 0; place < module_places; ++place) {
      if (may_have_failed_bring_up(slots_[slot], place)) return true;
    }
    return false;
  }
  // Only the MP's reset brings up again a universal card's failed module or a VINETIC-xT card's failed load.
  bool resets_only(unsigned slot) const { return slots_[slot].reset_only; }
  bool needs_activation_only(unsigned slot) const {
    return slots_[slot].needs_activation || !slots_[slot].powered;
  }
  // Junk that any line may depend on: every line and receiver waits for the MP's settings.
  bool settings_changed() const { return settings_changed_ || renumbered_; }
  // Junk that may have moved the country between those that show a station's waiting message by polarity and
  // the rest: a lit one shows otherwise than the check looks for, and an idle line's polarity is in doubt.
  bool message_display_may_have_changed() const;
  // The receivers detect the tones of the country's kind.
  bool receivers_changed() const;
  // A VINETIC-xT card keeps the set-up of the country that it was loaded in, so after junk that may have
  // loaded it in a country of another coefficient class it takes the MP's reset.
  bool vinetic_class_may_have_changed() const { return vinetic_class_changed_; }
  bool renumbered() const { return renumbered_; }
  // Whether the line processor surely takes the MP's card command (0B/x).
  bool is_taken(const Sent& card_command) const;
  // The country as the steps leave it, or -1 where they leave it in doubt.
  int64_t country() const { return settings_.country; }
  static bool is_analog_trunk(const Line& line);
  // From when the port's card is sure to sample its line's hook again: one that the MP has yet to activate,
  // or that a failed bring-up may have taken out of service, samples none until the MP brings it up. A codec
  // channel that has lost its set-up feeds no loop, so its card sees none there until it is programmed again.
  Milliseconds sampled_from(unsigned port) const;

 private:
  struct Slot {
    Fitting fitting;
    // Only the MP's reset brings up again a card whose bring-up failed: a universal card's modules, a
    // VINETIC-xT.
    bool reset_only = false;
    std::array<bool, module_places> needs_reset{};  // of each module place, as below
    // For more than what a story's codec has lost of its set-up: a card put back unseen, a module given up.
    std::array<bool, module_places> reset_for_more{};
    std::array<Milliseconds, module_places> reset_due_after{};
    std::array<bool, module_places> reset_awaits_story_end{};
    Milliseconds activation_due_after = 0;
    bool activation_awaits_story_end = false;
    Milliseconds card_trouble_until = 0;
    // Of each module place, or of the whole card at place 0: it may have been brought up under a codec fault,
    // and waits for the MP.
    std::array<bool, module_places> bring_up_may_fail{};
    // Its last bring-up is a DuSLIC-xT chip's recovery, five failed tries of which take the slot out of
    // service.
    std::array<bool, module_places> recovers_chip{};
    std::array<std::vector<std::pair<Milliseconds, Milliseconds>>, module_places>
        codec_faults{};  // from, until
    // When a codec loses its clock: a bring-up that has begun before may meet it.
    std::array<std::vector<Milliseconds>, module_places> clocks_lost{};
    // A codec whose clock set-up read back wrong, which fails the bring-up only while read-backs are traced.
    std::array<bool, module_places> clock_read_back_fault{};
    // A bring-up that has begun then programs the codecs within this time, and not before the first; a fault
    // under way as it began is taken to end before it, until then.
    std::array<Milliseconds, module_places> codecs_bring_up_began{};
    std::array<Milliseconds, module_places> spared_until{};
    std::array<Milliseconds, module_places> codecs_brought_up_from{};
    std::array<Milliseconds, module_places> codecs_brought_up_by{};
    // By the MP since it was fitted or its bring-up failed; another activation leaves its codecs as they are.
    bool activated = false;
    Milliseconds out_of_service_from = 0;  // where a bring-up that may fail has taken it out of service
    bool needs_activation = false;         // what it has lost comes back only when the MP activates it
    bool power_overdrawn = false;          // by its phones, since it was fitted
    // Only the MP's activation (0B/0) admits a card to the line power, not its reset; a card whose lines draw
    // none is powered as it comes in.
    bool powered = true;
    bool activated_before_pull = false;
    bool powered_before_pull = false;
    Milliseconds sampled_from = 0;  // its lines' hooks
  };

  // The line processor's own settings that a line's call depends on, as junk has left them; the MP's restart
  // sends them again. A value is -1 where the junk's bytes leave it in doubt.
  struct Settings {
    std::array<int64_t, 4> hook_times;  // on-hook, off-hook, flash limit and longest break of the stations
    std::array<std::array<int64_t, 4>, 8> cadences;  // of the stations' ringing
    std::array<int64_t, 4> trunk_timing;             // make ratio, 20 pulses a second, ring-down times
    int64_t country;

    bool operator==(const Settings&) const = default;
  };

  // Whether a command for the line processor that it names is surely taken here, or may be.
  bool is_surely_for_this(int64_t line_processor) const;
  bool timing_is_surely_taken(const Sent& sent, bool taken_when_unnamed) const;
  void follow_station_timing(const Sent& sent);
  void follow_trunk_timing(const Sent& sent);
  bool ring_down_timing_changed() const;
  void follow_configuration(const Sent& sent);
  void follow_trunk_parameters(const Sent& sent, bool surely);
  bool country_changed_for(const Line& line) const;
  // A bring-up may run or not, runs for sure and so brings back a card whose last one failed, or runs anew
  // from the start, in place of one that has not yet programmed the codecs.
  enum class BringUp { may_run, runs, starts_over };
  void note_bring_up(Slot& slot, BringUp how, Milliseconds now, std::optional<unsigned> only = {},
                     bool by_restart = false, bool recovers_chip = false);
  std::string chip_of_place(const Slot& slot, unsigned place) const;
  Milliseconds least_settling(const Slot& slot, unsigned place) const;
  Milliseconds longest_programming(const Slot& slot, unsigned place, bool by_restart) const;
  bool meets(Slot& slot, unsigned place, std::pair<Milliseconds, Milliseconds> fault);
  bool meets_lost_clock(Slot& slot, unsigned place, Milliseconds at);
  bool meets_any_fault(Slot& slot, unsigned place);
  bool restarts_surely(const Sent& sent, Milliseconds now) const;
  void follow_restart(const Sent& sent, Milliseconds now);
  unsigned place_of(unsigned port) const;
  void note_bring_up_may_fail(Slot& slot, unsigned place);
  void note_board_bring_up(const Sent& sent, Milliseconds now);
  void needs_activation_after(unsigned slot, Milliseconds end);
  void follow_card_command(const Sent& sent, Milliseconds now);
  bool is_brought_up_by_attributes(const Sent& sent) const;
  bool call_keeps_its_parameters(const Line& line) const;
  bool may_have_failed_bring_up(const Slot& slot, unsigned place) const;
  void forget_ground_keys(unsigned slot);

  std::array<Slot, slot_count> slots_{};
  // Looks that wait for the trace, from then to then, and the deaths of a DuSLIC-xT chip that no look has
  // yet made long enough to take its slot out of service.
  std::vector<std::pair<Milliseconds, Milliseconds>> stretches_;
  std::array<std::vector<std::pair<Milliseconds, Milliseconds>>, slot_count> short_deaths_{};
  bool renumbered_ = false;
  bool started_up_ = false;
  std::optional<Milliseconds> board_reset_at_;  // or its activation after a failed bring-up
  Milliseconds board_register_fault_until_ = 0;
  bool board_bring_up_may_fail_ = false;
  Milliseconds board_out_of_service_from_ = 0;                               // while its bring-up may fail
  std::vector<std::pair<Milliseconds, Milliseconds>> board_out_of_service_;  // until an activation took it
  const Settings settings_at_start_;
  Settings settings_;
  bool vinetic_class_changed_ = false;
  bool read_backs_may_be_traced_ = false;  // by the console (43/2)
  // Line processors that the MP may have configured (0A/1): the timing of another one is then its own.
  std::array<bool, 3> may_be_configured_{true, false, false};
  bool settings_changed_ = false;                 // by junk that any line may depend on
  std::array<bool, port_count> junk_settings_{};  // dropped, as they came for another line processor
  std::array<bool, port_count> junk_trunk_parameters_{};
  // Each port's trunk parameters (09/0), field by field as the line processor keeps them, -1 where in doubt;
  // and the start type that its card's set-up gave it.
  std::array<std::array<int64_t, trunk_parameter_count>, port_count> trunk_parameters_;
  std::array<int64_t, port_count> set_up_start_types_;
  // The port's trunk parameters byte by byte as its set-up sent them whole, or the line processor's own where
  // no set-up has.
  std::array<std::array<int64_t, trunk_parameter_count>, port_count> set_up_parameters_;
  std::array<bool, port_count> large_displays_{};  // since their card was fitted
  // Of each line whose codec channel has lost its set-up: until it is programmed again, or for good where
  // only the MP's reset programs it.
  std::array<Milliseconds, port_count> unfed_until_{};
  bool isdn_reads_failing_ = false;
  bool isdn_burst_held_ = false;
  std::array<bool, port_count> access_line_held_{};  // of each access pair, by its first port
  std::array<Milliseconds, port_count> line_loss_served_by_{};
  std::array<bool, port_count> call_ends_in_doubt_{};
  // Of each VINETIC-xT line: its ground key's levels that are on, those since whose start junk has come to
  // the chip's outbox, and whether an end that the junk may have dropped holds the line.
  struct GroundKey {
    std::array<bool, 2> on{};
    std::array<bool, 2> junk_since_start{};
    bool held = false;
  };
  std::array<GroundKey, port_count> ground_keys_{};
  std::array<bool, slot_count> events_overstated_{};  // while such a fault lasts
};

}  // namespace soak
