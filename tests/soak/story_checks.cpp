#include "tests/soak/story_checks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "sim/script/script.h"
#include "tests/soak/exemptions.h"

namespace soak {
namespace {

// How long after a step its line may still differ from what the story that checks it expects: a hang-up
// until it is confirmed; an open loop until its time is up; heat or a ground key until the line's rest has
// ended; a card's fault, restart or reset until it runs again.
constexpr Milliseconds after_traffic = 3'000;
// A flood of the MP's commands for a phone fills its queue, which holds the orders behind it up until the
// link has sent it all, a frame at a time (300 texts take 12 s); its link stays as it was.
constexpr Milliseconds after_flood = 20'000;
constexpr Milliseconds after_card_fault = 30'000;
constexpr Milliseconds after_line_protection = 65'000;
// A phone's terminal that leaves, changes its type, withholds a part of the protocol or upsets its link stays
// so until a later step of its story, up to 20 s on, and its link may take a loss's 12.6 s and a handshake to
// come back in step; what a step sends meanwhile may still wait in the phone's link.
constexpr Milliseconds after_phone_change = 30'000;

struct Reach {
  int slot = -1;  // -1: every line
  int port = -1;  // -1: every line of the slot
  Milliseconds lasting = after_card_fault;
  bool none = false;
  bool access_pairs_only = false;
};

Reach of_port(int64_t port, Milliseconds lasting) {
  if (port < 0) return {};
  if (port >= port_count) return {.none = true};
  return {.slot = static_cast<int>(slot_of(port)), .port = static_cast<int>(port), .lasting = lasting};
}

Reach of_slot(int64_t slot) {
  if (slot < 0) return {};
  return {.slot = static_cast<int>(slot % slot_count)};
}

// The date and time (0F/0, and 0F/1 with 00) go to every phone, and the LEDs (11/x) to the ports that the
// command lists, each with its LED: a look at what a phone gets must allow for them.
bool reaches_other_phones(const Sent& sent) {
  constexpr int64_t clock_id = 0x0F;
  constexpr int64_t leds_id = 0x11;
  constexpr size_t led_entry = 4;
  if (sent.id == clock_id) return sent.sub == 0 || (sent.sub == 1 && sent.read(0) <= 0);
  if (sent.id != leds_id) return false;
  for (size_t at = 0; at < sent.data.size(); at += led_entry) {
    if (sent.read(at) < 0 || sent.read(at + 1) < 0 || sent.read(at) + 256 * sent.read(at + 1) != sent.port)
      return true;
  }
  return false;
}

Reach of_command(const std::string& step) {
  const auto sent = sent_by(step);
  if (!sent || sent->id < 0 || is_for_the_line_processor(sent->id)) return {};
  if (reaches_other_phones(*sent)) return {.lasting = after_traffic};
  if (sent->id == card_command_id) {
    const int64_t card = sent->byte(1);
    return card < 0 || card >= slot_count ? Reach{} : of_slot(slot_of_card(static_cast<unsigned>(card)));
  }
  // The phones' display text goes to the phones only.
  if (sent->port < 0) return sent->id == 0x3E ? Reach{.none = true} : Reach{};
  // A card's restart, and a port's settings, which may bring its card up again.
  if (sent->id == card_restart_id || sent->id == settings_id)
    return sent->port >= port_count ? Reach{.none = true} : of_slot(slot_of(sent->port));
  const bool open_loop = sent->id == station_command_id && sent->sub == station_open_loop;
  const bool flood = step.find(" times ") != std::string::npos;
  return of_port(sent->port, open_loop ? after_card_fault : flood ? after_flood : after_traffic);
}

// What a phone's user does with its keys and handset leaves its link as it was.
bool is_phone_change(const std::string& what) {
  return std::ranges::count(std::array{"lift", "hangup", "dial", "key", "hold", "keep", "control", "text"},
                            what) == 0;
}

Reach reach_of(const std::string& step) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.empty()) return {.none = true};
  const std::string& verb = words[0].text;
  const auto number = [&](size_t at) -> int64_t {
    if (words.size() <= at || words[at].text.empty() ||
        words[at].text.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    return std::stol(words[at].text);
  };
  if (verb == "wait" || verb == "nothing" || is_check(step)) return {.none = true};
  if (verb == "send") return of_command(step);
  if (verb == "phone" && words.size() > 2 && is_phone_change(words[2].text))
    return of_port(number(1), after_phone_change);
  if (verb == "line" || verb == "phone" || verb == "trunk" || verb == "sound")
    return of_port(number(1), after_traffic);
  if (verb == "vxt" && words.size() > 1 && words[1].text == "slot") return of_slot(number(2));
  if (verb == "vxt") return of_port(number(1), after_line_protection);
  if (verb == "card" || verb == "slot" || verb == "reseat") return of_slot(number(1));
  if (verb == "dxt" || verb == "codec" || verb == "qdasl") {
    const int64_t port = number(1);
    return port < 0 ? Reach{} : port >= port_count ? Reach{.none = true} : of_slot(slot_of(port));
  }
  // The ISDN side, the voice DSP, the receivers and the fan touch no station line.
  if (std::ranges::count(std::array{"kp", "dchan", "isdn", "dsp", "receivers", "fan"}, verb) > 0)
    return {.none = true};
  return {};
}

// brimod alone serves an access pair: the MP's messages to it and its cable touch the pair whose story plays
// them, a fault of the ISDN driver every pair, and neither any other line.
std::optional<Reach> isdn_reach_of(const Line& line, const std::string& step) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (line.kind != "access pair" || words.empty() || is_check(step)) return {};
  const std::string& verb = words[0].text;
  if (verb == "isdn") return Reach{.access_pairs_only = true};
  if (verb != "kp" && verb != "dchan") return {};
  return Reach{
      .slot = static_cast<int>(line.slot), .port = static_cast<int>(line.port), .access_pairs_only = true};
}

}  // namespace

bool is_check(const std::string& step) {
  if (step.starts_with("expect ") || step.starts_with("never ")) return true;
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  return words.size() == 3 && words[0].text == "line" && words[2].text == "show";
}

void StoryChecks::touched(unsigned story, const Line& line, const std::string& step, Milliseconds at) {
  Reach reach = isdn_reach_of(line, step).value_or(reach_of(step));
  if (reach.none) return;
  // The second terminal of a line for two is the line's own.
  if (line.kind.starts_with("phone pair") && reach.port == static_cast<int>(line.port) + 1)
    reach.port = static_cast<int>(line.port);
  const bool traffic = reach.lasting == after_traffic || reach.lasting == after_flood;
  touches_.push_back(
      {story, at, at + reach.lasting, reach.slot, reach.port, traffic, reach.access_pairs_only});
}

void StoryChecks::pulled(unsigned slot, Milliseconds at, Milliseconds until, unsigned story) {
  touches_.push_back({story, at, until, static_cast<int>(slot), -1});
}

void StoryChecks::everywhere(Milliseconds at, Milliseconds until) {
  touches_.push_back({0, at, until, -1, -1});
}

void StoryChecks::holds(unsigned story, const Line& line, Milliseconds from, Milliseconds until) {
  holds_.push_back({story, line, from, until});
}

bool StoryChecks::holds_line(unsigned port, Milliseconds now) const {
  return std::ranges::any_of(holds_, [&](const Hold& hold) {
    return hold.line.port == port && hold.from <= now && now <= hold.until;
  });
}

bool StoryChecks::holds_slot(unsigned slot, Milliseconds now) const {
  return std::ranges::any_of(holds_, [&](const Hold& hold) {
    return hold.line.slot == slot && hold.from <= now && now <= hold.until;
  });
}

bool StoryChecks::holds_any(Milliseconds now) const {
  return std::ranges::any_of(holds_, [&](const Hold& hold) { return hold.from <= now && now <= hold.until; });
}

bool StoryChecks::holds_during(Milliseconds from, Milliseconds until) const {
  return std::ranges::any_of(holds_,
                             [&](const Hold& hold) { return hold.from <= until && from <= hold.until; });
}

bool StoryChecks::reaches(const Touch& touch, const Line& line, Milliseconds from, Milliseconds to) const {
  if (touch.from > to || touch.until < from) return false;
  if (touch.access_pairs_only && line.kind != "access pair") return false;
  if (touch.slot < 0) return true;
  return static_cast<unsigned>(touch.slot) == line.slot &&
         (touch.port < 0 || static_cast<unsigned>(touch.port) == line.port);
}

bool StoryChecks::undisturbed(unsigned story, const Line& line, Milliseconds since, Milliseconds now) const {
  return std::ranges::none_of(
      touches_, [&](const Touch& touch) { return touch.story != story && reaches(touch, line, since, now); });
}

bool StoryChecks::link_undisturbed(const Line& line, Milliseconds from, Milliseconds to) const {
  return std::ranges::none_of(
      touches_, [&](const Touch& touch) { return !touch.traffic && reaches(touch, line, from, to); });
}

}  // namespace soak
