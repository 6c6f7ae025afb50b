#include "tests/soak/unexplained.h"

#include <algorithm>
#include <array>

#include "sim/script/script.h"
#include "tests/soak/commands.h"

namespace soak {
namespace {

// How long a story's effects may outlast its last step: a hang-up's confirmation, a card's restart or a
// codec's recovery, and the reports that a stalled FIFO or a flood from the MP holds back.
constexpr Milliseconds line_aftermath = 5'000;
constexpr Milliseconds card_aftermath = 15'000;
constexpr Milliseconds board_aftermath = 10'000;
constexpr Milliseconds kept_for = 300'000;

bool is_number(const std::string& word) {
  return !word.empty() && word.size() <= 9 && word.find_first_not_of("0123456789") == std::string::npos;
}

struct Reach {
  bool everything = false;
  int card = -1;
  int port = -1;
  bool chip = false;  // the lines of the port's chip: no chip of the cabinet serves more than four
};

// A line's own steps reach the line, and its chip's faults the chip's lines; a card's faults, the MP's port
// settings (which may bring the card up again), its restart, its reset or the activation of one that may not
// run reach the card: a running card's activation keeps its station lines as they are; ISDN's and the fan's
// reach no line of the line processor. Any other step, as the board's faults, junk or a flood from the MP,
// reaches every line.
Reach reach_of(const std::string& step, const std::array<bool, slot_count>& running) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.empty()) return {};
  const std::string& verb = words[0].text;
  if (verb == "kp" || verb == "dchan" || verb == "isdn" || verb == "fan") return {};
  // The plan's own words for what it checks.
  if (verb == "watch" || verb == "quiet" || verb == "report" || verb == "end" || verb == "check") return {};
  const bool numbered = words.size() >= 2 && is_number(words[1].text);
  const auto card = [](unsigned slot) { return Reach{.card = static_cast<int>(slot % slot_count)}; };
  if ((verb == "line" || verb == "phone" || verb == "trunk" || verb == "sound") && numbered) {
    const unsigned port = std::stoul(words[1].text) % port_count;
    return {.card = -1, .port = static_cast<int>(port)};
  }
  if ((verb == "codec" || verb == "dxt" || verb == "vxt" || verb == "qdasl") && numbered)
    return {.port = static_cast<int>(std::stoul(words[1].text) % port_count), .chip = true};
  if ((verb == "card" || verb == "slot" || verb == "reseat") && numbered)
    return card(std::stoul(words[1].text));
  if (verb == "vxt" && words.size() >= 3 && is_number(words[2].text)) return card(std::stoul(words[2].text));
  // A flood holds up the main loop, and a raw record may name any port.
  const auto sent = sent_by(step);
  if (!sent || sent->id < 0 || step.find(" times ") != std::string::npos) return {.everything = true};
  if (sent->id == card_command_id && sent->byte(1) >= 0 && sent->byte(1) < slot_count) {
    const unsigned slot = slot_of_card(static_cast<unsigned>(sent->byte(1)));
    if (sent->sub == card_activation && running[slot]) return {};
    return card(slot);
  }
  if (sent->port < 0 || sent->port >= port_count || is_for_the_line_processor(sent->id))
    return {.everything = true};
  const auto port = static_cast<unsigned>(sent->port);
  if (sent->id == settings_id || sent->id == card_restart_id) return card(slot_of(port));
  return {.card = -1, .port = static_cast<int>(port)};
}

}  // namespace

void Touches::story(unsigned id, const std::vector<std::string>& steps, Milliseconds start, Milliseconds end,
                    const std::array<bool, slot_count>& running) {
  forget_before(start);
  Span span{.id = id, .from = start, .to = end + line_aftermath};
  for (const std::string& step : steps) {
    if (step.starts_with("wait ")) continue;
    const Reach reach = reach_of(step, running);
    if (reach.everything) {
      span.everything = true;
      span.to = std::max(span.to, end + board_aftermath);
    } else if (reach.card >= 0) {
      span.cards[reach.card] = true;
      span.to = std::max(span.to, end + card_aftermath);
    } else if (reach.chip) {
      const unsigned first = static_cast<unsigned>(reach.port) / 4 * 4;
      for (unsigned port = first; port < first + 4; ++port) span.ports.push_back(port);
      span.chips[slot_of(first)] = true;
      span.to = std::max(span.to, end + card_aftermath);
    } else if (reach.port >= 0) {
      span.ports.push_back(static_cast<unsigned>(reach.port));
    }
  }
  spans_.push_back(std::move(span));
}

void Touches::card_moved(unsigned id, unsigned slot, Milliseconds start, Milliseconds end) {
  Span span{.id = id, .from = start, .to = end + card_aftermath};
  span.cards[slot] = true;
  spans_.push_back(std::move(span));
}

void Touches::forget_before(Milliseconds time) {
  std::erase_if(spans_, [&](const Span& span) { return span.to + kept_for < time; });
}

bool Touches::line_touched(unsigned port, unsigned id, Milliseconds from, Milliseconds to) const {
  return std::ranges::any_of(spans_, [&](const Span& span) {
    return span.id != id && span.from <= to && span.to >= from &&
           (span.everything || span.cards[slot_of(port)] || std::ranges::count(span.ports, port) > 0);
  });
}

bool Touches::codecs_touched(unsigned slot, unsigned id, Milliseconds from, Milliseconds to) const {
  return std::ranges::any_of(spans_, [&](const Span& span) {
    return span.id != id && span.from <= to && span.to >= from &&
           (span.everything || span.cards[slot] || span.chips[slot]);
  });
}

}  // namespace soak
