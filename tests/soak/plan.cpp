#include "tests/soak/plan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <span>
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
#include "tests/soak/phone_model.h"
#include "tests/soak/story_checks.h"
#include "tests/soak/trunk_checks.h"
#include "tests/soak/unexplained.h"

namespace soak {
namespace {

using Steps = std::vector<std::string>;

// In these countries a station's waiting message shows by polarity; in the last of them the MP's open loop
// lasts two ticks, whatever its time.
constexpr std::array<unsigned, 3> countries_with_polarity_messages{8, 13, 18};
constexpr unsigned country_with_short_open_loops = 18;

bool shows_messages_by_polarity(unsigned country) {
  return std::ranges::count(countries_with_polarity_messages, country) > 0;
}

constexpr unsigned receiver_count = 14;
constexpr std::string_view check_line = "check line ";

// The line processor tells two cards of one class apart only if it has seen the slot empty between them.
constexpr Milliseconds time_to_change_cards = 30'000;
constexpr Milliseconds time_to_reseat = 4'000;
// A card put back within this time may not be seen to have gone; one out for longer comes in as a new card,
// which the MP's activation brings up.
constexpr Milliseconds longest_unseen_reseat = 1'500;
// Card supervision reads each slot every eighth pass of the main loop, 40 ms at the least, and believes an
// empty one at its fourth read: a card put back sooner than this is surely never seen to have gone.
constexpr Milliseconds surely_unseen_reseat = 900;
// A card's insertion comes this long after the end of the watch of its pull.
constexpr Milliseconds time_to_fit = 100;

bool needs_its_card(const std::string& step) {
  return std::ranges::any_of(std::array{"codec ", "dxt ", "vxt ", "card "},
                             [&](const char* command) { return step.starts_with(command); });
}

// A bring-up resets each codec before it programs it, and so reads no clock lost before then (one lost while
// it programs is its own case, below); a channel cleared before it is programmed anew. A codec whose clock
// set-up (46) reads back wrong is its own case too. A VINETIC-xT whose chip fills its inbox, or gives no
// reply, or an oversized or late one, fails every load.
bool may_fail_bring_up(const std::string& step) {
  if (step.starts_with("codec ")) {
    return !std::ranges::any_of(std::array{" clock fails", " cleared", " mended", " stuck 46"},
                                [&](const char* fault) { return step.ends_with(fault); });
  }
  return step.starts_with("vxt slot ") &&
         std::ranges::any_of(std::array{" fault full", " fault noreply", " fault oversized", " fault late"},
                             [&](const char* fault) { return step.ends_with(fault); });
}

// A DuSLIC-xT chip whose firmware does not answer, or answers wrongly or late, or whose inbox fills, runs on
// as it is, but fails every initialisation meanwhile: a bring-up of its module, or a recovery after the chip
// has restarted, hung or died. Five failed recoveries take the whole slot out of service.
bool fails_chip_initialisation(const std::string& step) {
  return step.starts_with("dxt ") &&
         std::ranges::any_of(std::array{" firmware silent", " sum wrong", " replies late", " inbox "},
                             [&](const char* fault) { return step.find(fault) != std::string::npos; });
}

bool initialises_chip(const std::string& step) {
  return step.starts_with("dxt ") &&
         std::ranges::any_of(std::array{" restarts", " hangs", " dies", " clock fails"},
                             [&](const char* fault) { return step.ends_with(fault); });
}

// A codec that has lost its clock or a channel's set-up answers as programmed once it is programmed again.
bool loses_codec_set_up(const std::string& step) {
  return step.starts_with("codec ") && (step.ends_with(" clock fails") || step.ends_with(" cleared"));
}

bool loses_clock(const std::string& step) {
  return step.starts_with("codec ") && step.ends_with(" clock fails");
}

// Any other fault of a VINETIC-xT card's chip may make the card load itself again.
bool may_reload(const std::string& step) {
  return step.starts_with("vxt slot ") && !may_fail_bring_up(step) && !step.ends_with(" fault none");
}

// A trunk story's look at its own line (`check trunk ...`, `check never ...`, `check expect ...`), which
// TrunkChecks keeps or leaves out; `check N` is the look at a station's closed line after its rest.
bool is_trunk_check(const std::string& step) {
  return step.starts_with("check ") && step.size() > 6 && !std::isdigit(static_cast<unsigned char>(step[6]));
}

// A story's words for a stretch that the MP model watches: `watch N`, `quiet N`, `report due N`, `end watch
// N`, and the plan's own `end codec watch S`.
bool is_watch(const std::string& step) {
  return std::ranges::any_of(std::array{"watch ", "quiet ", "report due ", "end watch ", "end codec watch "},
                             [&](const char* word) { return step.starts_with(word); });
}

// Sweden's loop-start trunks wait three minutes after a release for the far end to clear, so a story's new
// seizure may come while an earlier call still holds the line.
constexpr unsigned sweden = 19;

// An SLM module or a hybrid SLAC card that is put back unseen keeps its lines' lost set-up until the MP
// resets it; every other card sets its lines again by itself.
bool needs_reset_when_reseated_unseen(const Line& line) {
  return line.chip == "slm codec" || line.chip == "hybrid codec";
}

// A trunk card with line registers is out of reset for good within 5 s of the MP's reset; a codec card is
// brought up within 15 s, and a chip's fault lasts up to 20 s.
Milliseconds settling_time(const Fitting& fitting) {
  constexpr Milliseconds register_card = 5'000;
  constexpr Milliseconds any_card = 20'000;
  const bool registers = !fitting.lines.empty() && std::ranges::all_of(fitting.lines, [](const Line& line) {
    return line.chip == "no chip" && !is_station(line);
  });
  return registers ? register_card : any_card;
}

std::array<std::string, port_count> filled(const std::string& text) {
  std::array<std::string, port_count> all;
  all.fill(text);
  return all;
}

Line whole_card(unsigned slot) { return {.slot = slot, .port = 64 * slot}; }

// How long a step may hold the script up beyond the plan's times: an expectation or a watch up to its time,
// a wait for the cards or the MP's bring-up without bound.
Milliseconds longest_hold(const std::string& step) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.empty()) return 0;
  const std::string& command = words[0].text;
  if (command == "await" || command == "service") return std::numeric_limits<Milliseconds>::max();
  if (command == "isdn" && words.size() == 2 && words[1].text == "idle") return 1'000;
  if ((command != "expect" && command != "never") || words.size() < 2) return 0;
  const auto time = sim::script::parse_value("window", words[1]);
  return time ? static_cast<Milliseconds>(time->number / 1'000'000)
              : std::numeric_limits<Milliseconds>::max();
}

// A look at a port that an open loop or a thermal rest leaves unfed, with the script's length when it was
// planned, how much later than planned it may come, and the end of the open loop that it was planned for.
struct UnfedCheck {
  unsigned port;
  size_t planned_at;
  Milliseconds margin;
  std::optional<Milliseconds> loop_until;
};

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
    held_waits_.clear();
    recover();
    write("alarms ended");
    write("cti modules down");
    return {trouble, script_, checked_, left_out_};
  }

 private:
  struct Due {
    unsigned slot;
    std::string step;
    unsigned story = 0;  // where it is one of a story's checks of its own line
    Line line = {};
    Milliseconds start = 0;  // of its story
  };

  // A story that checks its line, and waits until it may.
  struct WaitingStory {
    Line line;
    std::vector<std::pair<Milliseconds, std::string>> steps;
    Milliseconds since;
  };

  // A story that checks its own line: its checks count only while nothing else has come near the line.
  struct CheckingStory {
    Milliseconds start;
    bool begun = false;
    std::string unsound;  // why its checks are not played
  };

  // A stretch of a story in which nothing else touches its line, or a pulled card's codecs: what the line
  // processor reports then has no cause but the story's steps. The commands that check it wait in
  // `placeholders` until the stretch is over and the plan knows that nothing else came in.
  struct Watch {
    unsigned story;
    Milliseconds from;
    std::vector<std::pair<size_t, std::string>> placeholders;
    std::string at_end;
    // The station was off-hook as it began, and its lift may not yet have been confirmed or reported.
    bool unsure = false;
  };

  struct Slot {
    Fitting fitting;
    std::optional<Fitting> next;  // while its card is out
    Milliseconds next_due = 0;
  };

  // The first line of the line's card, or of its module on a universal card.
  unsigned first_of_card(const Line& line) const {
    const Fitting& fitting = slots_[line.slot].fitting;
    const bool universal = fitting.card.starts_with("uni ");
    const auto same_place = [&](const Line& other) {
      return !universal || other.port % 64 / ports_per_module == line.port % 64 / ports_per_module;
    };
    const auto first = std::ranges::find_if(fitting.lines, same_place);
    return first == fitting.lines.end() ? line.port : first->port;
  }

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
        {"$nai", byte(access)},
        {"$slot", decimal(line.slot)},
        {"$channel", byte(line.port % 2)},
        {"$neighbour", decimal(line.port ^ 2)},  // of a DuSLIC-xT line, a line of its module's other chip
        {"$partner", decimal(line.port ^ 1)},    // of an SLM line, the other line of its codec
        {"$card", byte(card_number_of(line.slot))},
        {"$country", byte(country_)},
        {"$law", byte(a_law_)},
        {"$receiver", byte(line.port % receiver_count)},
        {"$parameters", parameters_[line.port % port_count]},
        {"$busy", busy_register(line)},
    };
    for (const auto& value : values) {
      for (size_t at = 0; (at = text.find(value.first)) != std::string::npos;)
        text.replace(at, value.first.size(), value.second);
    }
    return text;
  }

  // The register of a digital card that shows the MP's busy mark of the line's port: on the 16-line card the
  // first register holds the upper eight ports, and the second every other port. The board's and the
  // universal card's phones have no busy marks: nothing.
  std::string busy_register(const Line& line) const {
    constexpr std::array<unsigned, slot_count> windows{0, 0x11800000, 0x11810000};
    constexpr unsigned first_register = 0x1100;
    constexpr unsigned second_register = 0x1180;
    constexpr unsigned ports_in_second = 8;
    const std::string& card = slots_[line.slot].fitting.card;
    if (line.slot == 0 || !(card == "dli16" || card == "dli8" || card.starts_with("hybrid"))) return "";
    const bool first = card == "dli16" && line.port - 64 * line.slot >= ports_in_second;
    return sim::format("%08X", windows[line.slot] + (first ? first_register : second_register));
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
      } else if (step == "check") {
        steps.push_back(sim::format("check %u", line.port));
      } else if (step.find("$busy") != std::string::npos && busy_register(line).empty()) {
        // A port without busy marks has none to look at.
      } else if (step != "nothing") {
        steps.push_back(keeping_trunk_options(with_values(step, line)));
      }
    }
    return steps;
  }

  void write(const std::string& story, const Line& line = {}) {
    for (const std::string& step : tell(story, line)) {
      trunk_checks_.played(step, 0, now_, exemptions_.renumbered());
      follow_platform(step);
      script_.push_back(step);
    }
  }

  // A story's steps, each at its time from the story's start.
  using Timed = std::vector<std::pair<Milliseconds, std::string>>;

  // The story begins now, or later, and runs beside the others; it ends at the time returned.
  Milliseconds begin(const std::string& story, const Line& line) { return begin(story, line, now_); }
  Milliseconds begin(const std::string& story, const Line& line, Milliseconds start) {
    Milliseconds time = 0;
    Timed timed = timed_steps(story, line, time);
    return begin(line, start, std::move(timed), time);
  }

  // A story's steps, filled, and its length.
  Timed timed_steps(const std::string& story, const Line& line, Milliseconds& length) {
    Timed timed;
    for (std::string& step : tell(story, line)) {
      if (step.starts_with("wait ")) {
        length += std::stoul(step.substr(5)) * (step.ends_with("ms") ? 1 : 1000);
      } else {
        timed.emplace_back(length, std::move(step));
      }
    }
    return timed;
  }

  // Whether a story looks at its line as it goes (`expect`, `never`, `line N show`).
  static bool checks_as_it_goes(const Timed& timed) {
    return std::ranges::any_of(timed, [](const auto& step) { return is_check(step.second); });
  }

  Milliseconds begin(const Line& line, Milliseconds start, Timed timed, Milliseconds time) {
    const bool checks = checks_as_it_goes(timed);
    if (checks && !may_check(line, start, timed)) {
      // It waits, while its card is kept quiet, until nothing else touches what it checks.
      if (waiting_[line.slot]) {
        ++left_out_["checks in stories, while another waited on the card"];
      } else {
        waiting_[line.slot] = WaitingStory{line, std::move(timed), start};
      }
      return start;
    }
    return schedule(line, start, timed, time);
  }

  Milliseconds schedule(const Line& line, Milliseconds start, Timed& timed, Milliseconds length) {
    const unsigned number = story_checks_.new_story();
    Steps steps;
    for (const auto& [at, step] : timed) steps.push_back(step);
    std::array<bool, slot_count> running{};
    for (unsigned slot = 0; slot < slot_count; ++slot)
      running[slot] = runs_unseen_[slot].value_or(exemptions_.runs(slot));
    touches_.story(number, steps, start, start + length, running);
    std::optional<Milliseconds> last_check;
    bool codec_fault = false;
    bool clock_read_back_fault = false;
    bool board_register_fault = false;
    bool troubles_card = false;
    bool chip_initialisation_fails = false;
    std::optional<Milliseconds> dead_from;
    for (auto& [at, step] : timed) {
      troubles_card = troubles_card || needs_its_card(step);
      if (step.starts_with("dxt ") && step.ends_with(" dies")) dead_from = start + at;
      if (dead_from && step.starts_with("dxt ") && step.ends_with(" mended"))
        exemptions_.chip_dead(line.slot, *dead_from, start + at);
      if (!is_trunk_check(step) && !is_watch(step) && !activates_running_card(step))
        story_checks_.touched(number, line, step, start + at);
      if (is_check(step)) last_check = start + at;
      codec_fault = codec_fault || may_fail_bring_up(step);
      chip_initialisation_fails = chip_initialisation_fails || fails_chip_initialisation(step);
      clock_read_back_fault =
          clock_read_back_fault || (step.starts_with("codec ") && step.ends_with(" stuck 46"));
      if (loses_clock(step)) exemptions_.clock_lost(line.port, start + at);
      board_register_fault = board_register_fault || sticks_last_board_line(step);
      agenda_.emplace(start + at, Due{line.slot, std::move(step), number, line, start});
    }
    if (last_check) {
      checking_[number] = {.start = start};
      story_checks_.holds(number, line, start, *last_check);
      exemptions_.may_stretch(start, *last_check);
    }
    if (codec_fault) {
      exemptions_.codec_fault(line.port, start, start + length);
    } else if (clock_read_back_fault) {
      exemptions_.clock_read_back_fault(line.port, start, start + length);
    }
    if (chip_initialisation_fails) {
      for (const Line& fitted : slots_[line.slot].fitting.lines)
        exemptions_.codec_fault(fitted.port, start, start + length);
    }
    if (board_register_fault) exemptions_.board_register_fault(start, start + length);
    // A stuck bus bridge only holds its busy bit: each wait for it times out and the cycle goes on, and a
    // read still returns the byte that the bridge latched, so a bring-up meanwhile reads its codecs back as
    // they are and meets no codec fault, whatever the card.
    exemptions_.story_ends(line.port, start + length, troubles_card);
    return start + length;
  }

  // A story that checks its line begins only where its checks can tell: its card needs no help, nothing may
  // have left the line unfed, and no other story touches the line, its card or every line while it would
  // check. Otherwise its faults would only take the card further from the check without help. One checks at
  // a time, as a check that waits for the trace holds up every later step of the script.
  bool may_check(const Line& line, Milliseconds start, const Timed& timed) const {
    Milliseconds last = start;
    for (const auto& [at, step] : timed) last = is_check(step) ? start + at : last;
    const bool opens_loop = std::ranges::any_of(timed, [](const auto& step) {
      const auto sent = sent_by(step.second);
      return sent && sent->id == station_command_id && sent->sub == station_open_loop;
    });
    if (opens_loop &&
        (exemptions_.country() < 0 || exemptions_.country() == int64_t{country_with_short_open_loops}))
      return false;
    return line_model_.is_settled(line.port) && exemptions_.needs_help(line).empty() &&
           !story_checks_.holds_during(start, last) &&
           story_checks_.undisturbed(StoryChecks::none, line, start, last);
  }

  // A story that waits begins once it may check, or is given up after a while; one waits on each card.
  void begin_waiting_stories() {
    constexpr Milliseconds longest_wait = 300'000;
    const std::vector<Line> fitted = lines();
    for (std::optional<WaitingStory>& waiting : waiting_) {
      if (!waiting) continue;
      if (std::ranges::count(fitted, waiting->line) == 0 || now_ > waiting->since + longest_wait) {
        ++left_out_["checks in stories, whose line stayed in doubt"];
        waiting.reset();
      } else if (may_check(waiting->line, now_, waiting->steps)) {
        const Milliseconds length = waiting->steps.empty() ? 0 : waiting->steps.back().first;
        schedule(waiting->line, now_, waiting->steps, length);
        waiting.reset();
      }
    }
  }

  bool holds_line(unsigned port) const {
    const auto& waiting = waiting_[slot_of(port)];
    return story_checks_.holds_line(port, now_) || (waiting && waiting->line.port == port);
  }
  bool holds_slot(unsigned slot) const { return story_checks_.holds_slot(slot, now_) || waiting_[slot]; }

  // A story's check of its own line is played only where nothing may have left the line unfed and its card
  // needed no help as the story began, and nothing else has touched the line, its card or the line processor
  // since, or recovered from it meanwhile: a card that came in, and its activation, are among them.
  bool plays(const Due& due) {
    const auto story = checking_.find(due.story);
    if (story == checking_.end()) return true;
    CheckingStory& checking = story->second;
    if (!checking.begun) {
      checking.begun = true;
      if (!line_model_.is_settled(due.line.port) || !exemptions_.needs_help(due.line).empty())
        checking.unsound = "their line not settled as they began";
    }
    if (!is_check(due.step)) return true;
    if (checking.unsound.empty() && !exemptions_.needs_help(due.line).empty())
      checking.unsound = "their line needing help";
    if (checking.unsound.empty() && !story_checks_.undisturbed(due.story, due.line, checking.start, now_))
      checking.unsound = "their line touched meanwhile";
    if (due.step.starts_with("expect ") || due.step.starts_with("never ")) {
      if (checking.unsound.empty()) {
        ++checked_["checks in stories"];
      } else {
        ++left_out_["checks in stories, " + checking.unsound];
      }
    }
    return checking.unsound.empty();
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
    const auto due = [time](const auto& queue) { return !queue.empty() && queue.begin()->first <= time; };
    while (due(agenda_) || due(open_loop_checks_)) {
      if (due(open_loop_checks_) &&
          (!due(agenda_) || open_loop_checks_.begin()->first <= agenda_.begin()->first)) {
        wait_until(open_loop_checks_.begin()->first);
        check_open_loop(open_loop_checks_.begin()->second);
        open_loop_checks_.erase(open_loop_checks_.begin());
        continue;
      }
      wait_until(agenda_.begin()->first);
      const auto current = agenda_.begin();
      const Due& next = current->second;
      if (next.step.starts_with(check_line)) {
        check_line_now(std::stoul(next.step.substr(check_line.size())) % port_count);
      } else if (is_watch(next.step)) {
        watch(next.step, next.story);
      } else if (next.step.starts_with("reseat ")) {
        reseat(next);
      } else if (is_trunk_check(next.step)) {
        check_story(next);
      } else if (plays(next)) {
        if (next.step.starts_with("check ")) {
          check_closed_line(std::stoul(next.step.substr(6)));
        } else {
          trunk_checks_.played(next.step, next.story, now_, exemptions_.renumbered());
          follow(next.step);
          script_.push_back(next.step);
        }
      }
      agenda_.erase(current);
    }
    wait_until(time);
  }

  // A loop that the MP opened on a DuSLIC-xT station stays unfed for its time, whatever the line's chip goes
  // through meanwhile: it is looked at shortly before the time is up, unless an order of the MP's may have
  // ended it sooner. In country 18, as junk may have set it, it lasts 40 ms.
  void plan_open_loop_check(const Sent& sent, Milliseconds taken) {
    constexpr Milliseconds shortest_checked = 1'500;
    constexpr Milliseconds before_its_end = 400;
    const unsigned port = static_cast<unsigned>(sent.port);
    const Milliseconds time = static_cast<Milliseconds>(sent.byte(0)) * open_loop_tick;
    const bool short_open_loops =
        exemptions_.country() < 0 || exemptions_.country() == int64_t{country_with_short_open_loops};
    const Milliseconds at = taken + time - before_its_end;
    if (short_open_loops || time < shortest_checked || !is_dxt_station(port) ||
        !line_model_.surely_open(port, at))
      return;
    open_loop_checks_.emplace(at,
                              UnfedCheck{port, script_.size(), before_its_end, line_model_.open_until(port)});
  }

  // A DuSLIC-xT line that heats stays unfed until its rest ends, whatever the MP orders it meanwhile.
  void plan_thermal_rest_check(unsigned port) {
    constexpr Milliseconds into_the_rest = 850;
    constexpr Milliseconds before_its_end = 50;
    if (is_dxt_station(port))
      open_loop_checks_.emplace(now_ + into_the_rest, UnfedCheck{port, script_.size(), before_its_end, {}});
  }

  // The look is left out where the steps written since it was planned may have held the script up for as
  // long as its line had left to stay unfed. A later order for the line ends the loop that it was planned
  // for, and a loop that the MP opens anew meanwhile is unfed only once the line processor has carried it
  // out.
  void check_open_loop(const UnfedCheck& check) {
    const unsigned port = check.port;
    const bool hot = line_model_.surely_hot(port, now_);
    const bool open = line_model_.surely_open(port, now_) &&
                      (!check.loop_until || line_model_.open_until(port) == check.loop_until);
    if ((!hot && !open) || !is_dxt_station(port)) return;
    const auto line = std::ranges::find(slots_[slot_of(port)].fitting.lines, port, &Line::port);
    if (!exemptions_.needs_help(*line).empty()) return;
    const std::string counted = hot ? "thermal rests under way" : "open loops under way";
    if (held_since(check.planned_at, check.margin) >= check.margin) {
      ++left_out_[counted + ", a step that waited meanwhile"];
      return;
    }
    ++checked_[counted];
    script_.push_back(sim::format("line %u show", port));
    script_.push_back(sim::format("expect 1ms line %u shows feed off *", port));
  }

  bool is_dxt_station(unsigned port) const {
    return port < port_count && chip_at(slots_[slot_of(port)].fitting, port) == "dxt";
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
  void watch(const std::string& step, unsigned story) {
    const std::vector<sim::script::Word> words = sim::script::split_words(step);
    const unsigned port = std::stoul(words.back().text) % port_count;
    const std::pair key{port, story};
    if (words[0].text == "end" && words[1].text == "codec") {
      end_codec_watch(port % slot_count, story);
    } else if (words[0].text == "watch") {
      watches_[key] = {.story = story, .from = now_};
    } else if (words[0].text == "end") {
      end_watch(port, story);
    } else if (auto open = watches_.find(key); open != watches_.end()) {
      const bool quiet = words[0].text == "quiet";
      open->second.placeholders.emplace_back(
          script_.size(), sim::format(quiet ? "quiet port %u on" : "report due port %u within 3s", port));
      if (quiet) open->second.at_end = sim::format("quiet port %u off", port);
      // A card that the MP has yet to activate reports nothing of a lift until it does.
      if (quiet && (line_model_.lift_unconfirmed(port, now_) || !exemptions_.runs(slot_of(port))))
        open->second.unsure = true;
      script_.push_back(sim::format("note %s", step.c_str()));
    }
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
    if (!sampled) return;
    std::string why;
    if (stretch.unsure) why = "a lift not yet reported";
    if (why.empty() && due && exemptions_.may_be_out_of_service(*line)) why = "the card may need help";
    if (why.empty() && (exemptions_.renumbered() || touches_.line_touched(port, story, stretch.from, now_)))
      why = "another story on the line";
    if (!why.empty()) {
      ++left_out_["reports, " + why];
      return;
    }
    ++checked_["reports of a line"];
    for (const auto& [at, command] : stretch.placeholders) script_[at] = command;
    if (!stretch.at_end.empty()) script_.push_back(stretch.at_end);
  }

  // A pulled card reads all ones, which its codec check must not take for a lost clock: until the card is
  // back, nothing else that touches its codecs explains a codec alarm of the slot.
  void watch_codecs_of_pulled(unsigned number, const Fitting& fitting, Milliseconds away, unsigned id) {
    constexpr Milliseconds longest_watch = 3'000;  // card supervision has taken the card out by then
    constexpr Milliseconds shortest_watch = 500;
    const bool watched =
        fitting.card == "slac8" || fitting.card == "slac16" ||
        std::ranges::any_of(fitting.lines, [](const Line& line) { return line.chip == "slm codec"; });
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

  // At the start-up or as the board's fault.
  void follow_platform(const std::string& step) {
    if (step == "fail irq 34") line_model_.chip_events_may_be_lost();
  }

  void follow(const std::string& step) {
    const std::vector<sim::script::Word> words = sim::script::split_words(step);
    // A card samples its hooks while the main loop is held, but the line processor confirms a lift only once
    // the loop runs again, after the MP's commands that have come meanwhile.
    if (words.size() >= 3 && words[0].text == "line") {
      const unsigned port = std::stoul(words[1].text) % port_count;
      line_model_.follow_line(words, now_, std::max(exemptions_.sampled_from(port), main_loop_held_until_));
    }
    follow_plug(words);
    // Only a chip that restarts by itself is recovered; one that reads all ones brings its module up anew.
    if (initialises_chip(step) && words.size() >= 3) {
      const unsigned port = std::stoul(words[1].text) % port_count;
      if (step.ends_with(" restarts"))
        exemptions_.chip_recovers(port, now_);
      else
        exemptions_.reloads(slot_of(port), now_);
    }
    // A chip that does not answer as configured keeps its card loading again until its fault ends, or gives
    // way to another.
    if (step.starts_with("vxt slot ") && words.size() >= 4) {
      const unsigned slot = std::stoul(words[2].text) % slot_count;
      const bool sets_fault = words[3].text == "fault";
      if (may_reload(step) || (sets_fault && reloading_[slot])) exemptions_.reloads(slot, now_);
      if (sets_fault) reloading_[slot] = may_reload(step);
      if (sets_fault) exemptions_.chip_fault(slot, step.ends_with(" fault overstated"));
      if (words[3].text == "events") exemptions_.junk_events(slot);
    }
    if (words.size() == 5 && words[0].text == "vxt" && words[2].text == "groundkey")
      exemptions_.ground_key(std::stoul(words[1].text) % port_count, words[3].text == "high",
                             words[4].text == "on");
    follow_platform(step);
    follow_isdn_device(words);
    follow_isdn_restarts(words);
    if (needs_its_card(step) && words.size() >= 3) {
      const bool by_slot = words[0].text == "card" || words[1].text == "slot";
      const unsigned number = std::stoul(words[words[1].text == "slot" ? 2 : 1].text);
      const unsigned slot = by_slot ? number % slot_count : slot_of(number % port_count);
      if (loses_codec_set_up(step)) {
        line_model_.codec_set_up_lost(slot, now_);
        if (step.ends_with(" cleared")) {
          line_model_.channel_cleared(number % port_count);
          exemptions_.channel_cleared(number % port_count, now_);
        }
      } else {
        line_model_.chip_fault(slot);
      }
      if (words[0].text == "dxt") line_model_.follow_dxt(words, now_);
      if (words[0].text == "vxt") line_model_.follow_vxt(words, now_);
      if (words[0].text == "dxt" && line_model_.surely_hot(number % port_count, now_))
        plan_thermal_rest_check(number % port_count);
    }
    const auto sent = sent_by(step);
    if (!sent) return;
    // The MP's commands that come while the main loop is held wait in their FIFO until it runs again.
    const Milliseconds taken = std::max(now_, commands_wait_until_);
    line_model_.follow(*sent, exemptions_, taken);
    phone_model_.follow(*sent, taken);
    for (unsigned slot = 1; slot < slot_count; ++slot) {
      if (!exemptions_.runs(slot)) phone_model_.card_may_not_run(slot, taken);
    }
    exemptions_.follow(*sent, taken);
    if (sent->id == station_command_id && sent->sub == station_open_loop && sent->port >= 0 &&
        sent->port < port_count)
      plan_open_loop_check(*sent, taken);
    if (const unsigned codings = pcm_codings_taken(step); codings > 0) {
      commands_wait_until_ = taken + codings * shortest_dsp_set_up;
      main_loop_held_until_ = taken + codings * longest_dsp_set_up;
      exemptions_.main_loop_held(taken, main_loop_held_until_);
    }
  }

  // A terminal plugged into a digital line, or taken away.
  void follow_plug(const std::vector<sim::script::Word>& words) {
    constexpr unsigned plain_type = 0x30;
    if (words.size() < 3 || words[0].text != "phone" ||
        (words[2].text != "plug" && words[2].text != "unplug"))
      return;
    const unsigned port = std::stoul(words[1].text) % port_count;
    if (words[2].text == "unplug") return phone_model_.plugged(port, std::nullopt, now_);
    const bool typed = words.size() >= 5 && words[3].text == "type";
    const unsigned type = typed ? std::stoul(words[4].text, nullptr, 0) : plain_type;
    exemptions_.phone_plugged(port, type);
    phone_model_.plugged(port, type, now_);
  }

  // What brimod's device reader holds back while its reads fail: a burst of records from the driver, and an
  // access pair's line gone down, as its cable is cut or other equipment plugged in (`$access` is the pair's
  // first access).
  void follow_isdn_device(const std::vector<sim::script::Word>& words) {
    if (words.size() < 3) return;
    if (words[0].text == "isdn" && words[1].text == "read") exemptions_.isdn_reads(words[2].text == "fails");
    if (words[0].text == "isdn" && words[1].text == "record" && words[2].text == "times")
      exemptions_.isdn_burst(now_);
    const auto takes_line_down = [](const std::string& what) {
      return what == "cut" || what == "peer" || what == "cable";
    };
    if (words[0].text == "dchan" && takes_line_down(words[2].text)) {
      const unsigned access = std::stoul(words[1].text);
      const Line pair{.port = 64 * (access / 6 + 1) + 2 * (access % 6), .kind = "access pair"};
      exemptions_.access_lines_lost({pair}, now_);
    }
  }

  // The MP's restart of a BRI module (5A) waits behind those that it asked for before, and each takes the
  // module's whole configuration walk, paced by the MP's answers: measured at 3.6 s to 6.5 s. So a flood of
  // them keeps restarting modules for minutes after its story has ended.
  void follow_isdn_restarts(const std::vector<sim::script::Word>& words) {
    constexpr Milliseconds longest_restart = 8'000;
    if (words.size() < 7 || words[0].text != "kp" || words[1].text != "send" || words[2].text != "5A") return;
    const unsigned requests = words.size() >= 9 && words[7].text == "times" ? std::stoul(words[8].text) : 1;
    isdn_restarts_until_ = std::max(isdn_restarts_until_, now_) + requests * longest_restart;
  }

  std::vector<Line> lines() const {
    std::vector<Line> all;
    for (const Slot& slot : slots_) std::ranges::copy(slot.fitting.lines, std::back_inserter(all));
    return all;
  }

  // A story's look at its own line (`check trunk N shows ...`, `check never ...`, `check expect ...`), kept
  // where nothing but the story itself may have changed what it looks at. Its time is not the plan's: a step
  // that waits makes the others later, never earlier, than planned.
  void check_story(const Due& due) {
    // Each story that checks its trunk sends its parameters again as it begins.
    std::string why = exemptions_.needs_help(due.line, true);
    // A silence looks at the whole card.
    if (why.empty() && exemptions_.waits_for_help(due.line.slot)) why = "its card waits for help";
    if (why.empty() && country_ == sweden && due.line.kind.ends_with("loop"))
      why = "a Swedish trunk's wait for the far end to clear";
    const std::string look = due.step.substr(std::string_view("check ").size());
    const bool on_reports = !look.starts_with("trunk ");
    if (why.empty()) why = trunk_checks_.disturbed(due.story, due.line.port, due.start, on_reports);
    if (why.empty() && on_reports && fault_under_way()) why = "a fault that its wait would lengthen";
    // Its wait would stretch the times of a station's story that checks its line meanwhile.
    if (why.empty() && story_checks_.holds_any(now_)) why = "a station's story checking its line";
    if (!why.empty()) {
      ++left_out_["trunk checks in stories, " + why];
      return;
    }
    ++checked_["trunk checks in stories"];
    if (const size_t shows = look.find(" shows "); look.starts_with("trunk ") && shows != std::string::npos) {
      script_.push_back(look.substr(0, shows) + " show");
      script_.push_back("expect 1ms " + look);
    } else {
      script_.push_back(look);
    }
  }

  // A look that waits makes every later step later than planned, and so lengthens a fault that runs across
  // it beyond what the exemptions allow for: it is kept only between faults.
  bool fault_under_way() {
    std::erase_if(faults_, [this](const auto& fault) { return fault.second <= now_; });
    return std::ranges::any_of(faults_, [this](const auto& fault) { return fault.first <= now_; });
  }

  void insert(unsigned slot, Fitting fitting) {
    write("slot $slot " + fitting.card, whole_card(slot));
    for (const Line& line : fitting.lines) {
      start_types_[line.port] = -1;
      for (const std::string& step : tell("do " + line.kind + " set-up", line)) {
        const auto sent = sent_by(step);
        if (sent && sent->id == settings_id && sent->sub == trunk_parameters && sent->plain) {
          start_types_[line.port] = sent->byte(6);
          parameters_[line.port] = step.substr(step.find(sent->data.front().text, step.find(" port ") + 6));
        }
        if (sent) exemptions_.follow_set_up(*sent, line.port);
        follow_plug(sim::script::split_words(step));
        script_.push_back(step);
      }
    }
    exemptions_.fitted(slot, fitting, now_);
    line_model_.fitted(slot, fitting, now_);
    phone_model_.fitted(fitting);
    trunk_checks_.fitted(slot, settling_time(fitting));
    slots_[slot].fitting = std::move(fitting);
    slots_[slot].next.reset();
  }

  // The card goes out, as the story `id`; it comes back after `reseated_after`, or as the dice say.
  void pull(unsigned number, unsigned id, std::optional<Milliseconds> reseated_after = {}) {
    Slot& slot = slots_[number];
    if (slot.next) return;
    // brimod looks for its modules only when it is loaded: a card with one goes back as it was, as its
    // accesses would otherwise go unchecked for the rest of the run.
    const bool reseated =
        reseated_after || dice_.one_in(2) ||
        std::ranges::any_of(slot.fitting.lines, [](const Line& line) { return line.kind == "access pair"; });
    slot.next = reseated ? slot.fitting : choose_fitting(number, dice_);
    const Milliseconds away = reseated_after ? *reseated_after
                              : reseated     ? dice_.below(time_to_reseat)
                                             : time_to_change_cards;
    slot.next_due = now_ + away;
    // Card supervision reads no slot while the main loop is held: a card put back meanwhile was away for it
    // only since the loop runs again.
    const bool may_go_unseen =
        reseated && slot.next_due < std::max(now_, main_loop_held_until_) + longest_unseen_reseat;
    // To the line processor a card that it never sees go runs on as it was.
    if (reseated && slot.next_due < std::max(now_, commands_wait_until_) + surely_unseen_reseat)
      runs_unseen_[number] = exemptions_.runs(number);
    exemptions_.pulled(number, may_go_unseen, now_, slot.next_due);
    story_checks_.pulled(number, now_, slot.next_due, reseated_after ? id : 0);
    const Fitting pulled_card = slot.fitting;
    for (const Line& line : slot.fitting.lines) {
      if (may_go_unseen && needs_reset_when_reseated_unseen(line))
        exemptions_.needs_reset(line.port, slot.next_due);
    }
    const std::vector<Line> pulled_lines = std::exchange(slot.fitting, {}).lines;
    line_model_.pulled(number, !may_go_unseen);

    // brimod looks for its modules only when it is loaded.
    std::erase_if(slot.next->lines, [this](const Line& line) {
      return line.kind == "access pair" && std::ranges::count(lines_at_load_, line) == 0;
    });
    std::erase_if(agenda_, [=](const auto& due) {
      return due.second.slot == number && needs_its_card(due.second.step);
    });
    constexpr Milliseconds command_in_flight = 300;
    const bool quiet =
        !fault_under_way() && !story_checks_.holds_any(now_) &&
        trunk_checks_.untouched_since(number, now_ > command_in_flight ? now_ - command_in_flight : 0);
    touches_.card_moved(id, number, now_, now_ + away);
    write("slot $slot empty", whole_card(number));
    check_pulled_trunks(pulled_lines, quiet);
    // A story that puts its card back watches its codecs itself, as the card is back before the watch ends.
    if (!reseated_after) watch_codecs_of_pulled(number, pulled_card, away, id);
  }

  // A story's `reseat $slot for T watching codecs`: a card whose codecs the codec check watches loses contact
  // for T, and is back. Only a story that checks its line does it, as no other then touches the card; any
  // other card stays. The card is out for T of the script's time, as a check that waits, and the story's next
  // step comes once it is back. A pulled card reads all ones, which is no lost clock: until card supervision
  // may have seen it go, the MP hears of no codec alarm of the slot.
  // `reseat $slot for T` does the same to an SLC card alone (not the hybrid, whose phones would lose their
  // links), whose lines are fed again as soon as it is back: all ones read no loop, so a call across it
  // must go on unheard.
  void reseat(const Due& due) {
    const std::vector<sim::script::Word> words = sim::script::split_words(due.step);
    const unsigned number = std::stoul(words[1].text) % slot_count;
    const Milliseconds away = std::stoul(words[3].text);
    const Fitting& card = slots_[number].fitting;
    const bool watching = due.step.ends_with(" watching codecs");
    const bool watched_codecs =
        watching && (card.card == "slac8" || card.card == "slac16" || due.line.chip == "slm codec");
    const bool slc = !watching && (card.card == "slc8" || card.card == "slc16");
    if (number == 0 || !(watched_codecs || slc) || !checking_.contains(due.story) || slots_[number].next)
      return;
    pull(number, due.story, away);
    if (watched_codecs) {
      const Milliseconds watched = std::min(away, surely_unseen_reseat);
      script_.push_back(sim::format("never %ums mp 1 42/F8 * data 00 0%u *", watched, number));
      if (away > watched) write_held_wait(away - watched);
      ++checked_["codec alarms of a pulled card"];
    } else {
      write_held_wait(away);
      ++checked_["SLC cards put back"];
    }
    put_back(number);
  }

  // A wait that holds the script up beyond the plan's times, as the plan's clock stands still meanwhile.
  void write_held_wait(Milliseconds time) {
    held_waits_.emplace(script_.size(), time);
    script_.push_back(sim::format("wait %ums", time));
  }

  // How long the steps written since `step` may hold the script up beyond the plan's times, up to `margin`.
  Milliseconds held_since(size_t step, Milliseconds margin) const {
    Milliseconds held = 0;
    for (; step < script_.size() && held < margin; ++step) {
      const auto wait = held_waits_.find(step);
      held += std::min(wait != held_waits_.end() ? wait->second : longest_hold(script_[step]), margin - held);
    }
    return held;
  }

  // The slot's next card goes in, and the MP activates it; to the line processor one that it never saw go
  // runs on as it was.
  void put_back(unsigned number) {
    insert(number, *slots_[number].next);
    if (runs_unseen_[number]) {
      exemptions_.put_back_unseen(number);
      line_model_.put_back_unseen(number);
    }
    begin("do activation", whole_card(number));
    runs_unseen_[number].reset();
  }

  // The MP's activation of a card that the line processor never saw go, and that ran as it went, keeps its
  // lines as they are, but for a DuSLIC-xT module's reset.
  bool activates_running_card(const std::string& step) const {
    const auto sent = sent_by(step);
    if (!sent || sent->id != card_command_id || sent->sub != card_activation ||
        !exemptions_.is_taken(*sent) || sent->byte(1) < 0 || sent->byte(1) >= slot_count)
      return false;
    const unsigned number = slot_of_card(static_cast<unsigned>(sent->byte(1)));
    const bool dxt = std::ranges::any_of(slots_[number].fitting.lines,
                                         [](const Line& line) { return line.chip == "dxt"; });
    return runs_unseen_[number].value_or(false) && !dxt;
  }

  // A trunk card pulled out reads all ones until card supervision has believed the pull, which it tells with
  // 37/00: none of it is a signal, so the MP hears of no call, clearing or abandoned call on its lines
  // meanwhile. (A receiver that a call left on the port goes on reporting what it hears.) The look is kept
  // where nothing went to the card just before, whose report might still be under way, between faults, and
  // while no station's story checks its line, whose times its wait would stretch.
  void check_pulled_trunks(const std::vector<Line>& lines, bool quiet) {
    constexpr Milliseconds watched = 2'000;
    std::vector<std::string> watch;
    for (const Line& line : lines) {
      for (const char* report : {"01", "02", "06"}) {
        if (Exemptions::is_analog_trunk(line))
          watch.push_back(sim::format("never %ums mp 6 %s/* port %u *", watched, report, line.port));
      }
    }
    if (watch.empty()) return;
    if (!quiet) {
      ++left_out_["pulled trunk cards, a step just before, a fault or a station's check under way"];
      return;
    }
    ++checked_["pulled trunk cards"];
    std::ranges::copy(watch, std::back_inserter(script_));
  }

  void insert_due_cards() {
    for (unsigned number = 1; number < slot_count; ++number) {
      if (!slots_[number].next || slots_[number].next_due > now_) continue;
      put_back(number);
    }
  }

  void start_up() {
    for (unsigned slot = 0; slot < slot_count; ++slot) insert(slot, choose_fitting(slot, dice_));
    lines_at_load_ = lines();
    const size_t loaded_from = script_.size();
    write("do start-up");
    // A line interrupt that the platform refuses at load leaves the lines that it serves deaf until it mends:
    // no phone links, and a DuSLIC-xT module tells nothing.
    const bool refused =
        std::ranges::any_of(std::span(script_).subspan(loaded_from),
                            [](const std::string& step) { return step.starts_with("fail irq "); });
    write(sim::format("service country %u law %s", country_, a_law_ ? "a" : "mu"));
    exemptions_.started_up();
    const Milliseconds mended = begin("do platform mends", whole_card(0));
    if (refused) story_checks_.everywhere(now_, mended);
    // The line interrupts are registered once, late: the links come up some time after the platform mends.
    constexpr Milliseconds links_up_after_mend = 15'000;
    if (refused) phone_model_.interrupts_refused_until(mended + links_up_after_mend);
  }

  // A fault, and now and then a second thing on its line before it has passed or while the line recovers
  // from it: another fault, or the line's traffic with the MP's orders.
  // While a story checks a line, no fault begins on its card, and none of the MP or the board.
  void begin_fault(const Line& line) {
    constexpr unsigned faults_for_each_pull = 25;
    constexpr unsigned faults_for_each_overlap = 3;
    constexpr Milliseconds longest_recovery = 15'000;
    if (holds_slot(line.slot)) return (void)begin("<" + line.kind + ">", line);
    if (dice_.one_in(faults_for_each_pull)) return pull_under_calls(1 + dice_.below(2));
    const std::array<std::string, 4> sources{line.kind, line.chip, "mp", "board"};
    const std::span<const std::string> of_the_line(sources.begin(), 2);
    const Milliseconds end =
        begin("<" + dice_.one_of(story_checks_.holds_any(now_) ? of_the_line : sources) + " fault>", line);
    faults_.emplace_back(now_, end);
    if (!dice_.one_in(faults_for_each_overlap)) return;
    const std::array<std::string, 3> seconds{line.kind + " fault", line.chip + " fault", line.kind};
    const Milliseconds start = now_ + dice_.below(end - now_ + longest_recovery);
    faults_.emplace_back(start, begin("<" + dice_.one_of(seconds) + ">", line, start));
  }

  // Calls begin on the card's lines, and it is pulled under them.
  void pull_under_calls(unsigned number) {
    constexpr Milliseconds longest_time_to_pull = 4'000;
    if (holds_slot(number)) return;
    for (const Line& line : slots_[number].fitting.lines) {
      if (dice_.one_in(2)) begin("<" + line.kind + ">", line);
    }
    advance_to(now_ + dice_.below(longest_time_to_pull));
    pull(number, story_checks_.new_story());
  }

  // Where a kind of line has an opening story, it begins on each of its lines as the trouble begins: one
  // that ends the line's calls, before any other story on the line has left one for the checks to find.
  void open_lines() {
    for (const Line& line : lines()) {
      const std::string opening = line.kind + " opening";
      if (stories_.has(opening)) begin("<" + opening + ">", line);
    }
  }

  void make_trouble(Milliseconds duration) {
    const Milliseconds longest_gap = 200 << dice_.below(5);
    const unsigned stories_for_each_fault = 2 << dice_.below(4);
    open_lines();
    while (now_ < duration) {
      advance_to(now_ + dice_.below(longest_gap));
      insert_due_cards();
      begin_waiting_stories();
      const std::vector<Line> fitted = lines();
      if (fitted.empty()) continue;
      const Line& line = dice_.one_of(fitted);
      if (holds_line(line.port)) continue;
      if (dice_.one_in(stories_for_each_fault)) {
        begin_fault(line);
      } else {
        begin("<" + line.kind + ">", line);
      }
    }
    advance_to(std::max(slots_[1].next_due, slots_[2].next_due));
    insert_due_cards();
    if (!agenda_.empty()) advance_to(agenda_.rbegin()->first);
    close_lines();
    if (!agenda_.empty()) advance_to(agenda_.rbegin()->first);
  }

  // Where a line's chip has a closing story, its last trouble is one: a fault under the MP's orders or its
  // user's steps, whose aftermath its line shows once settled, as the check before the MP's help looks at it,
  // and the last of which that check sees. One follows the other once the chip has recovered, so that each
  // finds its line settled, in a few rounds. A line that needs the MP's help is left alone, as the checks
  // leave it out. A trunk's closing plays, once, each story of its kind that checks its own line.
  void close_lines() {
    constexpr unsigned rounds = 3;
    constexpr Milliseconds time_to_settle = 16'000;
    constexpr Milliseconds spread = 4'000;
    constexpr Milliseconds longest_wait_for_quiet = 60'000;
    constexpr Milliseconds time_to_look_again = 1'000;
    bring_up_failed_cards();
    Milliseconds start = now_;
    for (unsigned round = 0; round < rounds; ++round) {
      for (const Line& line : lines()) {
        const bool trunk = Exemptions::is_analog_trunk(line);
        // A card's first line may have a first round of its own, for a story played once on each card: one
        // that restarts the whole card, a VINETIC-xT card's, as its bring-up keeps its times in that line's
        // record, or a phone's CTI module across its link's resets.
        const std::string kind = trunk ? line.kind : line.chip;
        const bool first =
            round == 0 && first_of_card(line) == line.port && stories_.has(kind + " first line closing");
        const std::string closing = kind + (first ? " first line closing" : " closing");
        if ((trunk && round > 0) || !stories_.has(closing) || !exemptions_.needs_help(line).empty()) continue;
        const std::string story = "<" + closing + ">; wait " + std::to_string(time_to_settle) + "ms; check";
        start += dice_.below(spread);
        // An access pair's closing looks at a set-up going out, which a module's restart would hold back.
        if (line.kind == "access pair") start = std::max(start, isdn_restarts_until_);
        Milliseconds length = 0;
        Timed timed = timed_steps(story, line, length);
        // One that checks its line as it goes waits until the rounds before have left its card alone.
        for (Milliseconds waited = 0;
             checks_as_it_goes(timed) && waited < longest_wait_for_quiet && !may_check(line, start, timed);
             waited += time_to_look_again)
          start += time_to_look_again;
        start = begin(line, start, std::move(timed), length) + time_to_settle;
      }
    }
  }

  // A card whose bring-up may have met a codec fault is out of service until the MP activates it, and a
  // universal card's module or a VINETIC-xT card's load until the MP resets the card, as a failed bring-up
  // leaves them; so their closing stories would find nothing running. The MP brings the card up first where
  // that takes nothing from the check: a QSLAC card, whose lines are all its trunks, and a card of stations
  // and trunks none of which the check takes as they are (the phone model cannot tell which orders a card
  // whose load may have failed passed on to its phones). The stories begin once it has been brought up and
  // settled.
  void bring_up_failed_cards() {
    constexpr Milliseconds time_to_bring_up = 30'000;
    for (unsigned slot = 1; slot < slot_count; ++slot) {
      const Fitting& fitting = slots_[slot].fitting;
      const bool wholly_left_out =
          !fitting.lines.empty() && std::ranges::none_of(fitting.lines, [&](const Line& line) {
            return exemptions_.needs_help(line).empty() ||
                   !(is_station(line) || Exemptions::is_analog_trunk(line));
          });
      const bool brings_back = fitting.card.starts_with("qslac")
                                   ? exemptions_.waits_for_reset(slot)
                                   : wholly_left_out && exemptions_.bring_up_may_have_failed(slot);
      if (!brings_back) continue;
      begin(exemptions_.resets_only(slot) ? "send 0B/2 00 $card" : "send 0B/0 00 $card", whole_card(slot));
      advance_to(now_ + time_to_bring_up);
    }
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
      const bool reset = exemptions_.waits_for_reset(slot) || exemptions_.resets_for_a_ground_key(slot) ||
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
    check_phones();
    check_lamps();
    check_calls();
    std::string waiting;
    for (unsigned slot = 0; slot < slot_count; ++slot) {
      if (exemptions_.waits_for_help(slot)) waiting += std::to_string(slot);
    }
    write(waiting.empty() ? "alarms ended" : "alarms ended except " + waiting);
    // Every story that brings a phone's CTI module up takes it down again, and the MP hears of it.
    write(waiting.empty() ? "cti modules down" : "cti modules down except " + waiting);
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
      if (line.kind == "access pair") {
        end_calls_without_help(line);
        continue;
      }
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

  // Before the MP's help, an access pair's calls end as the MP clears them: every call that either access may
  // have, by each id that the MP may have used or been given. The module is not restarted and the cable not
  // cut, as either would set right a link, a channel or a call that a fault has left wrong.
  void end_calls_without_help(const Line& line) {
    constexpr unsigned call_ids = 256;
    write("do access pair calm", line);
    for (unsigned conn = 0; conn < call_ids; ++conn) {
      for (const unsigned port : {line.port, line.port + 2})
        script_.push_back(sim::format("kp send 43 port %u conn %u 00 10", port, conn));
      script_.push_back("wait 20ms");
    }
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
    for (const Line& line : lines()) {
      if (is_station(line)) check_station(line, true);
    }
  }

  // Each phone that needs no help shows the MP's last order for its ringer and for each of its lamps, where
  // the order surely reached it: its link was up as it was sent, and stayed up until the line processor had
  // sent it. A lost link, a card's reset or restart, a pull, a fault of the line or the terminal, or junk
  // leaves an order in doubt: the MP hears of a lost link (39, then 38 once back) and sends its orders again.
  void check_phones() {
    for (const Line& line : lines()) {
      if (line.kind != "phone" && !line.kind.starts_with("phone pair")) continue;
      if (const std::string why = exemptions_.needs_help(line); !why.empty()) {
        ++left_out_["phones, " + why];
        continue;
      }
      const PhoneModel::Look look = phone_model_.look(line.port, [&](Milliseconds at) {
        if (line.slot == 0 && exemptions_.board_may_have_been_out_of_service(at))
          return std::string("an order while its card may have been out of service");
        const bool undisturbed = story_checks_.link_undisturbed(line, at, at + phone_order_delivery);
        return undisturbed ? std::string() : std::string("a step that may have upset its link meanwhile");
      });
      for (const std::string& why : look.left_out) ++left_out_[why];
      ++checked_["phones"];
      checked_["phone rings"] += look.rings;
      checked_["phone lamps"] += look.lamps;
      script_.push_back(sim::format("phone %u show", line.port));
      script_.push_back(sim::format("expect 1ms phone %u shows %s", line.port, look.expected.c_str()));
    }
  }

  // What a station shows, as above: before the MP's help, or in a closing story, which waits for its line to
  // settle first.
  void check_station(const Line& line, bool before_help) {
    // Junk that leaves the country in doubt leaves its ring mode so too, and every station needs help then.
    const bool by_polarity = messages_by_polarity().value_or(true);
    const std::string counted = before_help ? "station states" : "closing checks";
    if (const std::string why = exemptions_.needs_help(line); !why.empty()) {
      if (before_help) ++left_out_[counted + ", " + why];
      return;
    }
    StationState state = line_model_.expected(line, by_polarity, now_);
    if (exemptions_.message_display_may_have_changed() && state.reversal != "*") {
      state.reversal = "*";
      state.left_out.emplace_back("reversal, junk country");
    }
    if (before_help) {
      for (const std::string& why : state.left_out) ++left_out_[why];
    }
    ++checked_[counted];
    script_.push_back(sim::format("line %u show", line.port));
    script_.push_back(sim::format("expect 1ms line %u shows feed %s lamp %s reversal %s ringing %s path %s",
                                  line.port, state.feed.c_str(), state.lamp.c_str(), state.reversal.c_str(),
                                  state.ringing.c_str(), state.path.c_str()));
    // The longest of the MP's ring cadences lasts 8 s: a DuSLIC-xT line that rings shows it within one, and
    // one that must not ring stays silent as long.
    if (line.chip != "dxt") return;
    if (state.rings) {
      if (before_help) ++checked_["rings"];
      script_.push_back(sim::format("line %u show", line.port));
      script_.push_back(sim::format("expect 9s line %u *ringing on*", line.port));
    } else if (state.ringing == "off") {
      script_.push_back(sim::format("never 9s line %u ringing on", line.port));
    }
  }

  // A closing story's last step: its line, once settled, shows what the MP's orders call for, and its lamp if
  // it is lit.
  void check_closed_line(unsigned port) {
    const auto& fitted = slots_[slot_of(port)].fitting.lines;
    const auto line = std::ranges::find(fitted, port, &Line::port);
    if (line == fitted.end() || !is_station(*line)) return;
    check_station(*line, false);
    if (line_model_.left_lit(port) && exemptions_.needs_help(*line).empty()) check_lamp(*line, false);
  }

  // Both accesses of each pair that needs no help have the same calls in talk, and the same of them held, as
  // the MP was told of them and answered them at each end.
  void check_calls() {
    for (const Line& line : lines()) {
      if (line.kind != "access pair" || !exemptions_.needs_help(line).empty()) continue;
      if (exemptions_.call_ends_in_doubt(line)) {
        ++left_out_["access calls, a call's end served while the pools were empty"];
        continue;
      }
      ++checked_["access calls"];
      write("do access pair check", line);
    }
  }

  // Every lamp that the MP has left lit must show, except where the card has none.
  void check_lamps() {
    for (const Line& line : lines()) {
      if (is_station(line) && line_model_.left_lit(line.port)) check_lamp(line, true);
    }
  }

  void check_lamp(const Line& line, bool before_help) {
    const std::optional<bool> by_polarity = messages_by_polarity();
    const std::string& card = slots_[line.slot].fitting.card;
    const std::string why =
        by_polarity ? line_model_.lamp_left_out(line, card, *by_polarity, exemptions_) : "junk country";
    if (!why.empty()) {
      if (before_help) ++left_out_["lamps, " + why];
      return;
    }
    ++checked_[before_help ? "lamps" : "closing lamps"];
    const bool slc = line.chip == "no chip";
    write(*by_polarity && !slc ? "do reversal check" : "do lamp check", line);
  }

  // Whether a waiting message shows by polarity in the country that the steps have left, which junk may
  // have changed (0A/1); none where it has left the country in doubt.
  std::optional<bool> messages_by_polarity() const {
    const int64_t country = exemptions_.country();
    if (country < 0) return std::nullopt;
    return shows_messages_by_polarity(static_cast<unsigned>(country));
  }

  fuzz::Grammar stories_;
  Dice dice_;
  unsigned country_;
  bool a_law_;
  std::array<Slot, slot_count> slots_;
  Exemptions exemptions_;
  LineModel line_model_;
  PhoneModel phone_model_;
  StoryChecks story_checks_;
  std::map<unsigned, CheckingStory> checking_;
  std::array<std::optional<WaitingStory>, slot_count> waiting_;
  TrunkChecks trunk_checks_;
  std::vector<std::pair<Milliseconds, Milliseconds>> faults_;  // their stories' first and last steps
  std::vector<Line> lines_at_load_;
  std::multimap<Milliseconds, Due> agenda_;
  std::multimap<Milliseconds, UnfedCheck> open_loop_checks_;
  Milliseconds isdn_restarts_until_ = 0;  // of BRI modules, that the MP has asked for
  // While the MP's PCM coding holds the main loop: the MP's commands wait until the first, and the loop has
  // run again by the second.
  Milliseconds commands_wait_until_ = 0;
  Milliseconds main_loop_held_until_ = 0;
  Touches touches_;
  std::map<std::pair<unsigned, unsigned>, Watch> watches_;  // by port and story
  std::map<unsigned, Watch> codec_watches_;                 // by slot
  // Whether a card that the line processor never sees go, while it is out, ran as it went.
  std::array<std::optional<bool>, slot_count> runs_unseen_{};
  Milliseconds now_ = 0;
  Steps script_;
  std::map<size_t, Milliseconds> held_waits_;  // by their place in the script
  std::array<bool, slot_count> reloading_{};   // under a fault of its VINETIC-xT chip that reloads the card
  std::array<int64_t, port_count> start_types_{};  // a trunk's, from the settings of its card's set-up
  // A port's trunk parameters as its set-up sent them, or the line processor's own before any set-up.
  std::array<std::string, port_count> parameters_ =
      filled(std::string("06 07 04 06 05 03 00 00 00 00 06 00 00"));
  std::map<std::string, unsigned> checked_;
  std::map<std::string, unsigned> left_out_;
};

}  // namespace

Plan make_plan(unsigned seed, unsigned minutes) { return Planner(seed).plan(minutes); }

}  // namespace soak
