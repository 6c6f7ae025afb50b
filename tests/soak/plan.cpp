#include "tests/soak/plan.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "sim/kernel/trace.h"
#include "sim/script/script.h"
#include "sim/script/values.h"
#include "tests/fuzz/grammar.h"
#include "tests/soak/commands.h"
#include "tests/soak/exemptions.h"
#include "tests/soak/fittings.h"
#include "tests/soak/line_model.h"
#include "tests/soak/unexplained.h"

namespace soak {
namespace {

using Steps = std::vector<std::string>;

constexpr unsigned receiver_count = 14;
constexpr std::string_view check_line = "check line ";

// The line processor tells two cards of one class apart only if it has seen the slot empty between them.
constexpr Milliseconds time_to_change_cards = 30'000;
constexpr Milliseconds time_to_reseat = 4'000;
// A card put back within this time may not be seen to have gone; one out for longer comes in as a new card,
// which the MP's activation brings up.
constexpr Milliseconds longest_unseen_reseat = 1'500;
// A card's insertion comes this long after the end of the watch of its pull.
constexpr Milliseconds time_to_fit = 100;

bool needs_its_card(const std::string& step) {
  return std::ranges::any_of(std::array{"codec ", "dxt ", "vxt ", "card "},
                             [&](const char* command) { return step.starts_with(command); });
}

// A bring-up resets each codec before it programs it, and reads no clock failure; a channel cleared before it
// is programmed anew. A VINETIC-xT whose chip fills its inbox, or gives no reply, or an oversized or late
// one, fails every load.
bool may_fail_bring_up(const std::string& step) {
  if (step.starts_with("codec ")) return !step.ends_with(" clock fails") && !step.ends_with(" cleared");
  return step.starts_with("vxt slot ") &&
         std::ranges::any_of(std::array{" fault full", " fault noreply", " fault oversized", " fault late"},
                             [&](const char* fault) { return step.ends_with(fault); });
}

// A codec that has lost its clock or a channel's set-up answers as programmed once it is programmed again.
bool loses_codec_set_up(const std::string& step) {
  return step.starts_with("codec ") && (step.ends_with(" clock fails") || step.ends_with(" cleared"));
}

// Any other fault of a VINETIC-xT card's chip may make the card load itself again.
bool may_reload(const std::string& step) {
  return step.starts_with("vxt slot ") && !may_fail_bring_up(step) && !step.ends_with(" fault none");
}

// An SLM module or a hybrid SLAC card that is put back unseen keeps its lines' lost set-up until the MP
// resets it; every other card sets its lines again by itself.
bool needs_reset_when_reseated_unseen(const Line& line) {
  return line.chip == "slm codec" || line.chip == "hybrid codec";
}

Line whole_card(unsigned slot) { return {.slot = slot, .port = 64 * slot}; }

class Planner {
 public:
  explicit Planner(unsigned seed)
      : dice_(seed), country_(dice_.below(48)), a_law_(dice_.below(2)), exemptions_(country_) {
    stories_.read(STORIES);
  }

  Plan plan(unsigned minutes) {
    start_up();
    make_trouble(minutes * 60'000);
    check_without_help();
    Steps trouble = std::exchange(script_, {});
    recover();
    write("alarms ended");
    return {trouble, script_, checked_, left_out_};
  }

 private:
  struct Due {
    unsigned slot;
    std::string step;
    unsigned story = 0;
  };

  // A stretch of a story in which nothing else touches its line, or a pulled card's codecs: what the line
  // processor reports then has no cause but the story's steps. The commands that check it wait in
  // `placeholders` until the stretch is over and the plan knows that nothing else came in.
  struct Watch {
    unsigned story;
    Milliseconds from;
    std::vector<std::pair<size_t, std::string>> placeholders;
    std::string at_end;
  };

  struct Slot {
    Fitting fitting;
    std::optional<Fitting> next;  // while its card is out
    Milliseconds next_due = 0;
  };

  std::string with_values(std::string text, const Line& line) const {
    const auto decimal = [](unsigned value) { return std::to_string(value); };
    const auto byte = [](unsigned value) { return sim::format("%02X", value); };
    const unsigned access = (line.slot - 1) * 6 + line.port % 64 / 2;
    const std::pair<std::string, std::string> values[] = {
        {"$port+1", decimal(line.port + 1)},
        {"$port+2", decimal(line.port + 2)},
        {"$port", decimal(line.port)},
        {"$talker", byte(line.port)},
        {"$access+1", decimal(access + 1)},
        {"$access", decimal(access)},
        {"$slot", decimal(line.slot)},
        {"$card", byte(card_number_of(line.slot))},
        {"$country", byte(country_)},
        {"$law", byte(a_law_)},
        {"$receiver", byte(line.port % receiver_count)},
    };
    for (const auto& value : values) {
      for (size_t at = 0; (at = text.find(value.first)) != std::string::npos;)
        text.replace(at, value.first.size(), value.second);
    }
    return text;
  }

  // The steps of a story for a line, with every gap filled and every `do` written out.
  Steps tell(const std::string& story, const Line& line) {
    Steps steps;
    const std::string filled = stories_.fill(story, [this] { return dice_.below(256); });
    for (const std::string& piece : fuzz::split(filled, ';')) {
      const std::string step = sim::script::without_comment(piece);
      if (step.starts_with("do ")) {
        for (const std::string& part : stories_.section(step.substr(3)))
          std::ranges::copy(tell(part, line), std::back_inserter(steps));
      } else if (step == "needs reset") {
        exemptions_.needs_reset(line.port);
      } else if (step == "needs activation") {
        exemptions_.needs_activation(line.slot);
      } else if (step != "nothing") {
        steps.push_back(keeping_trunk_options(with_values(step, line)));
      }
    }
    return steps;
  }

  void write(const std::string& story, const Line& line = {}) {
    std::ranges::copy(tell(story, line), std::back_inserter(script_));
  }

  // The story begins now, or later, and runs beside the others; it ends at the time returned.
  Milliseconds begin(const std::string& story, const Line& line) { return begin(story, line, now_); }
  Milliseconds begin(const std::string& story, const Line& line, Milliseconds start) {
    Milliseconds time = start;
    bool codec_fault = false;
    bool board_register_fault = false;
    const unsigned id = ++stories_begun_;
    const Steps steps = tell(story, line);
    for (const std::string& step : steps) {
      if (step.starts_with("wait ")) {
        time += std::stoul(step.substr(5)) * (step.ends_with("ms") ? 1 : 1000);
      } else {
        agenda_.emplace(time, Due{line.slot, step, id});
        codec_fault = codec_fault || may_fail_bring_up(step);
        board_register_fault = board_register_fault || sticks_last_board_line(step);
      }
    }
    if (codec_fault) exemptions_.codec_fault(line.port, start, time);
    if (board_register_fault) exemptions_.board_register_fault(start, time);
    std::array<bool, slot_count> running{};
    for (unsigned slot = 0; slot < slot_count; ++slot) running[slot] = exemptions_.runs(slot);
    touches_.story(id, steps, start, time, running);
    return time;
  }

  // A stuck register of the board's last digital line decides whether the board's bring-up fails.
  bool sticks_last_board_line(const std::string& step) const {
    const Fitting& board = slots_[0].fitting;
    if (board.card != "dlm" || board.lines.empty()) return false;
    return step.starts_with(sim::format("qdasl %u ", board.lines.back().port)) && step.ends_with(" stuck");
  }

  void advance_to(Milliseconds time) {
    const auto wait_until = [this](Milliseconds then) {
      if (then > now_) script_.push_back(sim::format("wait %ums", then - now_));
      now_ = std::max(now_, then);
    };
    for (; !agenda_.empty() && agenda_.begin()->first <= time; agenda_.erase(agenda_.begin())) {
      wait_until(agenda_.begin()->first);
      const std::string& step = agenda_.begin()->second.step;
      if (step.starts_with(check_line)) {
        check_line_now(std::stoul(step.substr(check_line.size())) % port_count);
        continue;
      }
      if (watches(step, agenda_.begin()->second.story)) continue;
      follow(step);
      script_.push_back(step);
    }
    wait_until(time);
  }

  // A story's `check line N` looks at the line while the run goes on, at what the model is sure of: the
  // reversal of a SLAC card's call that its card's restart keeps.
  void check_line_now(unsigned port) {
    const std::vector<Line> fitted = lines();
    const auto line = std::ranges::find(fitted, port, &Line::port);
    if (line == fitted.end() || !is_station(*line)) return;
    const bool slac = line->chip == "codec" || line->chip == "hybrid codec";
    if (slac && exemptions_.may_be_out_of_service(*line)) {
      ++left_out_["reversals during the run, the card may need help"];
      return;
    }
    if (!line_model_.shows_call_reversed(*line, now_)) {
      if (slac) ++left_out_["reversals during the run, another story on the line"];
      return;
    }
    ++checked_["reversals during the run"];
    script_.push_back(sim::format("line %u show", port));
    script_.push_back(sim::format("expect 1ms line %u shows * reversal on *", port));
  }

  // A story's `watch N` begins a stretch in which nothing but the story touches line N; `quiet N` says that
  // from there on the line processor has nothing to report of it, and `report due N` that a report must come
  // within 3 s. `end watch N` ends the stretch; the plan pulls and fits cards itself.
  bool watches(const std::string& step, unsigned story) {
    const std::vector<sim::script::Word> words = sim::script::split_words(step);
    if (words.size() < 2 || !std::ranges::count(std::array{"watch", "quiet", "report", "end"}, words[0].text))
      return false;
    const unsigned port = std::stoul(words.back().text) % port_count;
    const std::pair key{port, story};
    if (words[0].text == "end" && words[1].text == "codec") {
      end_codec_watch(port % slot_count, story);
    } else if (words[0].text == "watch") {
      watches_[key] = {.story = story, .from = now_};
    } else if (words[0].text == "end") {
      end_watch(port, story);
    } else if (auto watch = watches_.find(key); watch != watches_.end()) {
      const bool quiet = words[0].text == "quiet";
      watch->second.placeholders.emplace_back(
          script_.size(), sim::format(quiet ? "quiet port %u on" : "report due port %u within 3s", port));
      if (quiet) watch->second.at_end = sim::format("quiet port %u off", port);
      script_.push_back(sim::format("note %s", step.c_str()));
    }
    return true;
  }

  // Only a line that the line processor samples itself, as a chip that tells of its hooks has its own timing.
  void end_watch(unsigned port, unsigned story) {
    const auto watch = watches_.find({port, story});
    if (watch == watches_.end()) return;
    const Watch stretch = watch->second;
    watches_.erase(watch);
    const std::vector<Line> fitted = lines();
    const auto line = std::ranges::find(fitted, port, &Line::port);
    const bool sampled =
        line != fitted.end() && is_station(*line) && line->chip != "dxt" && line->chip != "vxt";
    // A card out of service reports nothing, but owes the reports that are due.
    const bool due = stretch.at_end.empty();
    if (!sampled || (due && exemptions_.may_be_out_of_service(*line)) || exemptions_.renumbered() ||
        touches_.line_touched(port, story, stretch.from, now_)) {
      ++left_out_["reports, another story on the line"];
      return;
    }
    ++checked_["reports of a line"];
    for (const auto& [at, command] : stretch.placeholders) script_[at] = command;
    if (!stretch.at_end.empty()) script_.push_back(stretch.at_end);
  }

  // A pulled card reads all ones, which its codec check must not take for a lost clock: until the card is
  // back, nothing else that touches its codecs explains a codec alarm of the slot.
  void watch_codecs_of_pulled(unsigned number, const Fitting& fitting, Milliseconds away) {
    constexpr Milliseconds longest_watch = 3'000;  // card supervision has taken the card out by then
    constexpr Milliseconds shortest_watch = 500;
    const bool watched =
        fitting.card == "slac8" || fitting.card == "slac16" ||
        std::ranges::any_of(fitting.lines, [](const Line& line) { return line.chip == "slm codec"; });
    const unsigned id = ++stories_begun_;
    touches_.card_moved(id, number, now_, now_ + away);
    if (!watched || away < shortest_watch) return;
    codec_watches_[number] = {
        .story = id,
        .from = now_,
        .placeholders = {{script_.size(), sim::format("quiet codecs of slot %u on", number)}},
        .at_end = sim::format("quiet codecs of slot %u off", number)};
    script_.push_back(sim::format("note the codecs of slot %u", number));
    const Milliseconds end = now_ + std::min(away, longest_watch) - time_to_fit;
    agenda_.emplace(end, Due{number, sim::format("end codec watch %u", number), id});
  }

  void end_codec_watch(unsigned number, unsigned story) {
    const auto watch = codec_watches_.find(number);
    if (watch == codec_watches_.end() || watch->second.story != story) return;
    const Watch stretch = watch->second;
    codec_watches_.erase(watch);
    if (touches_.codecs_touched(number, story, stretch.from, now_)) {
      ++left_out_["codec alarms of a pulled card, another story on the card"];
      return;
    }
    ++checked_["codec alarms of a pulled card"];
    for (const auto& [at, command] : stretch.placeholders) script_[at] = command;
    script_.push_back(stretch.at_end);
  }

  void follow(const std::string& step) {
    const std::vector<sim::script::Word> words = sim::script::split_words(step);
    if (words.size() >= 3 && words[0].text == "line") {
      const unsigned port = std::stoul(words[1].text) % port_count;
      line_model_.follow_line(words, now_, exemptions_.sampled_from(slot_of(port)));
    }
    if (may_reload(step)) exemptions_.reloads(std::stoul(words[2].text) % slot_count, now_);
    if (needs_its_card(step) && words.size() >= 3) {
      const bool by_slot = words[0].text == "card" || words[1].text == "slot";
      const unsigned number = std::stoul(words[words[1].text == "slot" ? 2 : 1].text);
      const unsigned slot = by_slot ? number % slot_count : slot_of(number % port_count);
      if (loses_codec_set_up(step)) {
        line_model_.codec_set_up_lost(slot, now_);
        if (step.ends_with(" cleared")) line_model_.channel_cleared(number % port_count);
      } else {
        line_model_.chip_fault(slot);
      }
      if (step.ends_with(" fault ground") || step.ends_with(" fault linetest"))
        line_model_.disabled_by_chip(number);
    }
    const auto sent = sent_by(step);
    if (!sent) return;
    // The MP's restart of a card (2D/0) brings it up again, as a reload does.
    if (sent->id == card_restart_id && sent->sub == 0 && sent->port >= 0 && sent->port < port_count)
      exemptions_.reloads(slot_of(sent->port), now_);
    line_model_.follow(*sent, exemptions_, now_);
    exemptions_.follow(*sent, now_);
  }

  std::vector<Line> lines() const {
    std::vector<Line> all;
    for (const Slot& slot : slots_) std::ranges::copy(slot.fitting.lines, std::back_inserter(all));
    return all;
  }

  void insert(unsigned slot, Fitting fitting) {
    write("slot $slot " + fitting.card, whole_card(slot));
    for (const Line& line : fitting.lines) {
      start_types_[line.port] = -1;
      for (const std::string& step : tell("do " + line.kind + " set-up", line)) {
        const auto sent = sent_by(step);
        if (sent && sent->id == settings_id && sent->sub == trunk_parameters && sent->plain)
          start_types_[line.port] = sent->byte(6);
        if (sent) exemptions_.follow_set_up(*sent, line.port);
        script_.push_back(step);
      }
    }
    exemptions_.fitted(slot, fitting, now_);
    line_model_.fitted(slot, fitting, now_);
    slots_[slot].fitting = std::move(fitting);
    slots_[slot].next.reset();
  }

  void pull(unsigned number) {
    Slot& slot = slots_[number];
    if (slot.next) return;
    const bool reseated = dice_.one_in(2);
    slot.next = reseated ? slot.fitting : choose_fitting(number, dice_);
    const Milliseconds away = reseated ? dice_.below(time_to_reseat) : time_to_change_cards;
    slot.next_due = now_ + away;
    exemptions_.pulled(number);
    const Fitting pulled_card = slot.fitting;
    for (const Line& line : slot.fitting.lines) {
      if (reseated && away < longest_unseen_reseat && needs_reset_when_reseated_unseen(line))
        exemptions_.needs_reset(line.port);
    }
    slot.fitting = {};
    line_model_.pulled(number);

    // brimod looks for its modules only when it is loaded.
    std::erase_if(slot.next->lines, [this](const Line& line) {
      return line.kind == "access pair" && std::ranges::count(lines_at_load_, line) == 0;
    });
    std::erase_if(agenda_, [=](const auto& due) {
      return due.second.slot == number && needs_its_card(due.second.step);
    });
    write("slot $slot empty", whole_card(number));
    watch_codecs_of_pulled(number, pulled_card, away);
  }

  void insert_due_cards() {
    for (unsigned number = 1; number < slot_count; ++number) {
      if (!slots_[number].next || slots_[number].next_due > now_) continue;
      insert(number, *slots_[number].next);
      begin("do activation", whole_card(number));
    }
  }

  void start_up() {
    for (unsigned slot = 0; slot < slot_count; ++slot) insert(slot, choose_fitting(slot, dice_));
    lines_at_load_ = lines();
    write("do start-up");
    write(sim::format("service country %u law %s", country_, a_law_ ? "a" : "mu"));
    exemptions_.started_up();
    begin("do platform mends", whole_card(0));
  }

  // A fault, and now and then a second thing on its line before it has passed or while the line recovers
  // from it: another fault, or the line's traffic with the MP's orders.
  void begin_fault(const Line& line) {
    constexpr unsigned faults_for_each_pull = 25;
    constexpr unsigned faults_for_each_overlap = 3;
    constexpr Milliseconds longest_recovery = 15'000;
    if (dice_.one_in(faults_for_each_pull)) return pull_under_calls(1 + dice_.below(2));
    const std::array<std::string, 4> sources{line.kind, line.chip, "mp", "board"};
    const Milliseconds end = begin("<" + dice_.one_of(sources) + " fault>", line);
    if (!dice_.one_in(faults_for_each_overlap)) return;
    const std::array<std::string, 3> seconds{line.kind + " fault", line.chip + " fault", line.kind};
    const Milliseconds start = now_ + dice_.below(end - now_ + longest_recovery);
    begin("<" + dice_.one_of(seconds) + ">", line, start);
  }

  // Calls begin on the card's lines, and it is pulled under them.
  void pull_under_calls(unsigned number) {
    constexpr Milliseconds longest_time_to_pull = 4'000;
    for (const Line& line : slots_[number].fitting.lines) {
      if (dice_.one_in(2)) begin("<" + line.kind + ">", line);
    }
    advance_to(now_ + dice_.below(longest_time_to_pull));
    pull(number);
  }

  void make_trouble(Milliseconds duration) {
    const Milliseconds longest_gap = 200 << dice_.below(5);
    const unsigned stories_for_each_fault = 2 << dice_.below(4);
    while (now_ < duration) {
      advance_to(now_ + dice_.below(longest_gap));
      insert_due_cards();
      const std::vector<Line> fitted = lines();
      if (fitted.empty()) continue;
      const Line& line = dice_.one_of(fitted);
      if (dice_.one_in(stories_for_each_fault)) {
        begin_fault(line);
      } else {
        begin("<" + line.kind + ">", line);
      }
    }
    advance_to(std::max(slots_[1].next_due, slots_[2].next_due));
    insert_due_cards();
    if (!agenda_.empty()) advance_to(agenda_.rbegin()->first);
  }

  void for_each_line(const std::string& section) {
    for (const Line& line : lines()) write("do " + line.kind + " " + section, line);
  }

  // The restart sets the country again. A VINETIC-xT card keeps the set-up of the country that it was loaded
  // in, so after junk that may have loaded it with another country's coefficients the MP resets it.
  void recover() {
    write("do restart");
    for (unsigned slot = 0; slot < slot_count; ++slot) {
      const Fitting& fitting = slots_[slot].fitting;
      if (fitting.card == "empty") continue;
      const bool reset = exemptions_.waits_for_reset(slot) ||
                         (exemptions_.vinetic_class_may_have_changed() && has_vinetic(fitting));
      write(reset ? "do activation with reset" : "do activation", whole_card(slot));
    }
    write("do bring-up");
    for_each_line("rest");
    write("do settling");
    for_each_line("call");
    for (unsigned receiver = 0; receiver < receiver_count; ++receiver)
      write("do receiver test", {.slot = 1, .port = 64 + receiver});
    write("do pool test");
  }

  // Once the last fault has passed, every line, access and receiver works again before the MP restarts,
  // re-sends its settings or activates a card. Bringing a line to rest re-sends none of its settings.
  void check_without_help() {
    write("do quiet");
    check_stations();
    check_lamps();
    std::string waiting;
    for (unsigned slot = 0; slot < slot_count; ++slot) {
      if (exemptions_.waits_for_help(slot)) waiting += std::to_string(slot);
    }
    write(waiting.empty() ? "alarms ended" : "alarms ended except " + waiting);
    std::vector<Line> checked;
    for (const Line& line : lines()) {
      const bool access = line.kind == "access pair";
      const char* what = access ? "accesses" : "lines";
      const unsigned count = access ? 2 : 1;
      if (const std::string why = exemptions_.needs_help(line); !why.empty()) {
        left_out_[sim::format("%s, %s", what, why.c_str())] += count;
        continue;
      }
      checked_[what] += count;
      checked.push_back(line);
    }
    for (const Line& line : checked) {
      for (const std::string& step : tell("do " + line.kind + " rest", line)) {
        const auto sent = sent_by(step);
        if (!sent || sent->id != settings_id) script_.push_back(step);
      }
    }
    write("do settling");
    for (const Line& line : checked) write("do " + call_without_help(line), line);
    if (exemptions_.receivers_changed()) {
      const char* why =
          exemptions_.settings_changed() ? "junk settings of the line processor" : "junk country";
      left_out_[sim::format("receivers, %s", why)] += receiver_count;
      return;
    }
    checked_["receivers"] += receiver_count;
    for (unsigned receiver = 0; receiver < receiver_count; ++receiver)
      write("do receiver test", {.slot = 1, .port = 64 + receiver});
  }

  // The call that a line completes with the settings that the MP gave it when its card was fitted: the rest
  // before the restart sends none again.
  std::string call_without_help(const Line& line) const {
    constexpr int64_t straight_to_talk = 3;
    const bool e_and_m = slots_[line.slot].fitting.card.starts_with("em");
    if (e_and_m && start_types_[line.port] == straight_to_talk) return "tie call straight to talk";
    return line.kind + " call";
  }

  // Each station that needs no help shows what the MP's last orders call for: its feed on, a lamp that the MP
  // has switched off dark, a ring that it has called off or that was answered stopped, and no reversal that
  // a hang-up has ended. A part that the steps leave in doubt is not looked at.
  void check_stations() {
    const bool by_polarity = country_ == 8 || country_ == 13 || country_ == 18;
    for (const Line& line : lines()) {
      if (!is_station(line)) continue;
      if (const std::string why = exemptions_.needs_help(line); !why.empty()) {
        ++left_out_["station states, " + why];
        continue;
      }
      const StationState state = line_model_.expected(line, by_polarity, now_);
      for (const std::string& why : state.left_out) ++left_out_[why];
      ++checked_["station states"];
      script_.push_back(sim::format("line %u show", line.port));
      script_.push_back(sim::format("expect 1ms line %u shows feed %s lamp %s reversal %s ringing %s path *",
                                    line.port, state.feed.c_str(), state.lamp.c_str(), state.reversal.c_str(),
                                    state.ringing.c_str()));
    }
  }

  // Every lamp that the MP has left lit must show, except where the card has none.
  void check_lamps() {
    const bool by_polarity = country_ == 8 || country_ == 13 || country_ == 18;
    for (const Line& line : lines()) {
      if (!is_station(line)) continue;
      if (!line_model_.left_lit(line.port)) continue;
      const std::string& card = slots_[line.slot].fitting.card;
      if (const std::string why = line_model_.lamp_left_out(line, card, by_polarity, exemptions_);
          !why.empty()) {
        ++left_out_["lamps, " + why];
        continue;
      }
      ++checked_["lamps"];
      const bool slc = line.chip == "no chip";
      write(by_polarity && !slc ? "do reversal check" : "do lamp check", line);
    }
  }

  fuzz::Grammar stories_;
  Dice dice_;
  unsigned country_;
  bool a_law_;
  std::array<Slot, slot_count> slots_;
  Exemptions exemptions_;
  LineModel line_model_;
  std::vector<Line> lines_at_load_;
  std::multimap<Milliseconds, Due> agenda_;
  unsigned stories_begun_ = 0;
  Touches touches_;
  std::map<std::pair<unsigned, unsigned>, Watch> watches_;  // by port and story
  std::map<unsigned, Watch> codec_watches_;                 // by slot
  Milliseconds now_ = 0;
  Steps script_;
  std::array<int64_t, port_count> start_types_{};  // a trunk's, from the settings of its card's set-up
  std::map<std::string, unsigned> checked_;
  std::map<std::string, unsigned> left_out_;
};

}  // namespace

Plan make_plan(unsigned seed, unsigned minutes) { return Planner(seed).plan(minutes); }

}  // namespace soak
