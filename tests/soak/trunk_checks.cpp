#include "tests/soak/trunk_checks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "tests/soak/story_checks.h"

namespace soak {
namespace {

// What another story did this long before may still be under way: a far end's signal held for a time or a
// pulse train (up to 9 s; what stories queued behind it, the checking story's rest cuts short); a card's
// bring-up after its reset (fitted()); junk from the MP that the plan cannot read, or a flood of its
// commands. A FIFO to the MP that is stalled, or the bus bridge, is so from the step that stalls it to the
// one that frees it.
constexpr Milliseconds lasting_on_a_line = 12'000;
constexpr Milliseconds lasting_junk = 20'000;
// So many of the MP's commands in a row are a burst; more are a flood.
constexpr unsigned long longest_burst = 200;

// The MP's commands for one port that reach no other line.
constexpr std::array<int64_t, 19> port_commands{0x00, 0x01, 0x02, 0x03, 0x05, 0x09, 0x0C, 0x0E, 0x0F, 0x11,
                                                0x12, 0x13, 0x1A, 0x23, 0x25, 0x2A, 0x42, 0x44, 0x4C};

std::optional<unsigned> number_at(const std::vector<sim::script::Word>& words, size_t at) {
  if (at >= words.size()) return std::nullopt;
  const std::string& text = words[at].text;
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return static_cast<unsigned>(std::stoul(text));
}

bool is_one_of(const std::string& word, std::initializer_list<std::string_view> names) {
  return std::ranges::count(names, word) > 0;
}

}  // namespace

// The ISDN side, the fan, the tone receivers, the DSP and the digital lines' interrupts drive no analog line.
// A line's own step reaches its port; a chip's fault, a card's mailbox or the MP's restart or reset of a card
// reaches the card. Any other command of the MP's may reach every line.
TrunkChecks::Reach TrunkChecks::reach_of(const std::string& step, unsigned& where) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.empty()) return Reach::nothing;
  const std::string& verb = words[0].text;
  if (is_one_of(verb, {"kp", "dchan", "isdn", "fan", "receivers", "receiver", "dsp", "note", "wait", "load",
                       "engine", "fail", "mend"}))
    return Reach::nothing;
  if (verb == "fifo") return Reach::reports;
  const std::optional<unsigned> first = number_at(words, 1);
  if (is_one_of(verb, {"line", "trunk", "phone", "sound"}) && first) {
    where = *first % port_count;
    return Reach::port;
  }
  if (is_one_of(verb, {"codec", "dxt", "qdasl", "vxt"}) && first) {
    where = slot_of(*first % port_count);
    return Reach::card;
  }
  const std::optional<unsigned> slot = number_at(words, verb == "vxt" ? 2 : 1);
  if (is_one_of(verb, {"vxt", "card", "slot"}) && slot) {
    where = *slot % slot_count;
    return Reach::card;
  }
  if (verb != "send") return Reach::everything;
  const std::optional<Sent> sent = sent_by(step);
  if (!sent) return Reach::nothing;             // a record too short to be a command
  if (sent->id == 0x3E) return Reach::nothing;  // a text for the digital phones' displays
  if (sent->id == card_command_id) {
    const int64_t card = sent->byte(1);
    if (card < 0 || card >= slot_count) return Reach::everything;
    where = slot_of_card(static_cast<unsigned>(card));
    return Reach::card;
  }
  if (sent->port < 0 || sent->port >= port_count) return Reach::everything;
  where = static_cast<unsigned>(sent->port);
  // New trunk attributes bring a codec card up again.
  if (sent->id == card_restart_id || (sent->id == settings_id && sent->sub == trunk_attributes)) {
    where = slot_of(where);
    return Reach::card;
  }
  return std::ranges::count(port_commands, sent->id) > 0 ? Reach::port : Reach::everything;
}

void TrunkChecks::follow_board_fault(const std::vector<sim::script::Word>& words) {
  const std::string fault = words[0].text == "fifo" ? words[1].text : words[0].text;
  std::erase(board_faults_, fault);
  if (is_one_of(words.back().text, {"stall", "stuck"})) board_faults_.push_back(fault);
}

void TrunkChecks::played(const std::string& step, unsigned story, Milliseconds now, bool renumbered) {
  unsigned where = 0;
  Reach reach = reach_of(step, where);
  Milliseconds lasting = reach == Reach::port   ? lasting_on_a_line
                         : reach == Reach::card ? settling_[where]
                                                : lasting_junk;
  // A command for the whole line processor acts at once: what it leaves behind is a setting, which the
  // exemptions follow; but the PCM coding holds up the story's own until the DSP is set up. One that the plan
  // cannot read, or a flood, may hold them up for a while.
  const std::optional<Sent> sent = sent_by(step);
  const bool flood = step.find(" times ") != std::string::npos &&
                     std::stoul(step.substr(step.find(" times ") + 7)) > longest_burst;
  if (reach == Reach::everything && sent && sent->id >= 0 && !flood)
    lasting = pcm_codings_taken(step) * longest_dsp_set_up;
  if (flood) reach = Reach::everything;
  // Another story's wait for the trace makes every later step later, which shifts a story begun before it as
  // a whole: it disturbs only a story under way.
  if (is_check(step)) lasting = 0;
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.size() >= 2 && is_one_of(words[0].text, {"fifo", "bridge"})) {
    follow_board_fault(words);
    lasting = 0;
  }
  // While the ports have other numbers, the MP's command may reach any line, and a change of the number
  // drops the story's own. A call's command does nothing there that the story's rest would not undo.
  if (sent && (renumbered || sent->id == line_processor_number_id)) {
    if (reach == Reach::port || sent->id == line_processor_number_id) lasting = 0;
    reach = Reach::everything;
  }
  const Touch touch{now, story, lasting};
  if (reach == Reach::reports) reports_.push_back(touch);
  if (reach == Reach::everything) everywhere_.push_back(touch);
  if (reach == Reach::card) cards_[where].push_back(touch);
  if (reach == Reach::port) ports_[where].push_back(touch);
}

// The touches are in the order of their times, and none lasts longer than junk.
bool TrunkChecks::touched_by_other(const std::vector<Touch>& touches, unsigned story, Milliseconds start) {
  for (auto touch = touches.rbegin(); touch != touches.rend() && touch->at + lasting_junk >= start; ++touch) {
    if (touch->story != story && touch->at + touch->lasting >= start) return true;
  }
  return false;
}

std::string TrunkChecks::disturbed(unsigned story, unsigned port, Milliseconds start, bool on_reports) const {
  const bool bridge_stuck = std::ranges::count(board_faults_, "bridge") > 0;
  if (bridge_stuck || (on_reports && board_faults_.size() > (bridge_stuck ? 1U : 0U))) return "a board fault";
  if (on_reports && touched_by_other(reports_, story, start)) return "the MP's reports held up";
  if (touched_by_other(everywhere_, story, start)) return "another story for every line";
  if (touched_by_other(cards_[slot_of(port)], story, start)) return "another story on its card";
  if (touched_by_other(ports_[port % port_count], story, start)) return "another story on its line";
  return {};
}

bool TrunkChecks::untouched_since(unsigned slot, Milliseconds from) const {
  const auto since = [from](const std::vector<Touch>& touches) {
    return !touches.empty() && touches.back().at >= from;
  };
  if (!board_faults_.empty() || since(reports_) || since(everywhere_) || since(cards_[slot])) return false;
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot && since(ports_[port])) return false;
  }
  return true;
}

}  // namespace soak
