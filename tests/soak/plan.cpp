#include "tests/soak/plan.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "sim/kernel/trace.h"
#include "sim/script/script.h"
#include "sim/script/values.h"
#include "tests/fuzz/grammar.h"
#include "tests/soak/fittings.h"

namespace soak {
namespace {

using Steps = std::vector<std::string>;
using Milliseconds = unsigned;

constexpr unsigned slot_count = 3;
constexpr unsigned receiver_count = 14;
// The MP's commands that the plan follows, by id, and the sub-ids that it tells apart.
constexpr int64_t system_settings_id = 0x08;  // codec options 08/0, hook times 08/1, law 08/4
constexpr int64_t settings_id = 0x09;         // the MP's settings of one port
constexpr int64_t station_attributes = 2;
constexpr int64_t trunk_attributes = 3;
constexpr int64_t configuration_id = 0x0A;  // 0A/1
constexpr int64_t card_command_id = 0x0B;
constexpr int64_t card_activation = 0;
constexpr int64_t card_reset = 2;
constexpr int64_t station_command_id = 0x0C;
constexpr int64_t station_open_loop = 0;
constexpr int64_t station_ring = 1;
constexpr int64_t station_lamp = 2;
constexpr int64_t station_reversal = 4;
constexpr int64_t line_processor_number_id = 0x3C;  // 3C/3

// The line processor tells two cards of one class apart only if it has seen the slot empty between them.
constexpr Milliseconds time_to_change_cards = 30'000;
constexpr Milliseconds time_to_reseat = 4'000;

// Once the MP has activated or reset a card, or it has been fitted, it may take this long to sample its
// lines.
constexpr Milliseconds longest_bring_up = 120'000;
// A codec card is brought up once it has settled for 7 s (a module 4 s) after the MP's first activation,
// which comes up to 4 s after its fitting, or after a reset of 2 to 4 s: within 15 s, with room for a slot
// that waits for its line power.
constexpr Milliseconds longest_codec_bring_up = 30'000;
// The MP's reset reaches the board's digital lines in the next pass of their link layer once the main loop
// has read it; behind a flood of the MP's commands, that is under a second.
constexpr Milliseconds board_reset_delay = 10'000;
// A station's card confirms an off-hook the MP's hook time after the loop closed, give or take its sampling
// and a chip's hook event; the MP's hook times may go up to 255 samples of 10 ms.
constexpr Milliseconds default_off_hook_time = 40;
constexpr Milliseconds longest_off_hook_time = 2'550;
constexpr Milliseconds off_hook_margin = 100;

bool needs_its_card(const std::string& step) {
  return std::ranges::any_of(std::array{"codec ", "dxt ", "vxt ", "card "},
                             [&](const char* command) { return step.starts_with(command); });
}

// A bring-up resets each codec before it programs it, and reads no clock failure.
bool may_fail_bring_up(const std::string& codec_step) {
  return codec_step.starts_with("codec ") && !codec_step.ends_with(" clock fails");
}

bool has_vinetic(const Fitting& fitting) {
  return std::ranges::any_of(fitting.lines, [](const Line& line) { return line.chip == "vxt"; });
}

Line whole_card(unsigned slot) { return {.slot = slot, .port = 64 * slot}; }

// The MP numbers the cards from slot 1: its card 0 is slot 1, 1 is slot 2, and 2 the board.
unsigned card_number_of(unsigned slot) { return (slot + slot_count - 1) % slot_count; }
unsigned slot_of_card(unsigned card) { return (card + 1) % slot_count; }

// A data byte of a step, or -1 where there is none.
int64_t byte_value(const std::vector<sim::script::Word>& bytes, size_t at) {
  const auto value = at < bytes.size() ? sim::script::parse_value("hex", bytes[at]) : std::nullopt;
  return value ? value->number : -1;
}

// What a step sends the MP's way. A field is -1 where the step does not say it plainly.
struct Sent {
  int64_t id = -1;
  int64_t sub = -1;
  int64_t port = -1;
  std::vector<sim::script::Word> data;  // a text ends them
  bool plain = false;                   // one command of its true length
};

std::optional<Sent> sent_by(const std::string& step) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.size() < 2 || words[0].text != "send") return std::nullopt;
  Sent sent{.port = 0, .plain = words[1].text != "raw"};
  std::vector<sim::script::Word> bytes;
  std::optional<sim::script::Word> size_word;
  for (size_t at = 2; at < words.size() && !words[at].quoted; ++at) {
    // The options of the send forms (sim/peers/mp.cpp) take one word each.
    if (std::ranges::count(std::array{"port", "task", "len", "times", "size"}, words[at].text)) {
      if (words[at].text == "port" && at + 1 < words.size()) sent.port = std::stol(words[at + 1].text);
      if (words[at].text == "size" && at + 1 < words.size()) size_word = words[at + 1];
      if (words[at].text != "port") sent.plain = false;
      ++at;
    } else {
      bytes.push_back(words[at]);
    }
  }
  if (words[1].text != "raw") {
    const auto id = sim::script::parse_value("id", words[1]);
    if (id) sent.id = id->first, sent.sub = id->number;
    sent.data = std::move(bytes);
    return sent;
  }
  // The record is filled up with zeros to its size; one that ends within the header is no command.
  constexpr size_t port_in_record = 2;
  constexpr size_t id_in_record = 8;
  constexpr size_t data_in_record = 10;
  const size_t size = size_word ? std::stoul(size_word->text) : 336;
  if (size < data_in_record) return std::nullopt;
  const auto byte = [&](size_t at) { return at < bytes.size() ? byte_value(bytes, at) : 0; };
  const int64_t low = byte(port_in_record);
  const int64_t high = byte(port_in_record + 1);
  sent.port = low < 0 || high < 0 ? -1 : low | high << 8;
  sent.id = byte(id_in_record);
  sent.sub = byte(id_in_record + 1);
  bytes.erase(bytes.begin(), bytes.begin() + std::min(bytes.size(), data_in_record));
  sent.data = std::move(bytes);
  return sent;
}

// The data bytes of a step that sends the MP's configuration (0A/1), alone or in a whole record. None for any
// other step.
std::optional<std::vector<sim::script::Word>> configuration_data(const std::string& step) {
  auto sent = sent_by(step);
  if (!sent || sent->id != configuration_id || sent->sub != 1) return std::nullopt;
  return std::move(sent->data);
}

bool configures(const std::string& step) { return configuration_data(step).has_value(); }

// A trunk card keeps the trunks that the MP's trunk options gave it when it was fitted (docs/soak.md),
// so junk may configure anything but those two bytes: it leaves them at 0 where it would set 1.
std::string keeping_trunk_options(std::string step) {
  const auto data = configuration_data(step);
  if (!data) return step;
  for (const size_t at : {3, 2}) {  // the later first, so that the earlier keeps its column
    if (byte_value(*data, at) == 1) step.replace((*data)[at].column, (*data)[at].text.size(), "00");
  }
  return step;
}

class Planner {
 public:
  explicit Planner(unsigned seed) : dice_(seed), country_(dice_.below(48)), a_law_(dice_.below(2)) {
    stories_.read(STORIES);
  }

  Plan plan(unsigned minutes) {
    start_up();
    make_trouble(minutes * 60'000);
    check_without_help();
    Steps trouble = std::exchange(script_, {});
    recover(std::ranges::any_of(trouble, configures));
    write("alarms ended");
    return {trouble, script_, checked_, left_out_};
  }

 private:
  struct Due {
    unsigned slot;
    std::string step;
  };

  // What the MP has left a station's waiting-message lamp at, as far as the steps say it plainly. Where they
  // do not, `unknown` says why.
  struct Lamp {
    bool lit = false;
    bool ringing = false;
    bool ring_ordered = false;  // until the MP calls the ring off, answered or not
    bool off_hook = false;
    std::optional<Milliseconds> closed_while_ringing;  // since when, where its card can see it
    std::string unknown;
  };

  struct Slot {
    Fitting fitting;
    std::optional<Fitting> next;  // while its card is out
    Milliseconds next_due = 0;
    bool needs_reset = false;
    bool bring_up_may_fail = false;  // it may have been brought up under a codec fault, and waits for the MP
    Milliseconds codec_fault_until = 0;
    Milliseconds codecs_brought_up_by = 0;
    // By the MP since it was fitted or its bring-up failed; another activation leaves its codecs as they are.
    bool activated = false;
    bool needs_activation = false;  // what it has lost comes back only when the MP activates it
    Milliseconds sampled_from = 0;  // its lines' hooks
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
        slots_[line.slot].needs_reset = true;
      } else if (step == "needs activation") {
        slots_[line.slot].needs_activation = true;
      } else if (step != "nothing") {
        steps.push_back(keeping_trunk_options(with_values(step, line)));
      }
    }
    return steps;
  }

  void write(const std::string& story, const Line& line = {}) {
    std::ranges::copy(tell(story, line), std::back_inserter(script_));
  }

  // The story begins now, and runs beside the others.
  void begin(const std::string& story, const Line& line) {
    Milliseconds time = now_;
    bool codec_fault = false;
    bool board_register_fault = false;
    for (const std::string& step : tell(story, line)) {
      if (step.starts_with("wait ")) {
        time += std::stoul(step.substr(5)) * (step.ends_with("ms") ? 1 : 1000);
      } else {
        agenda_.emplace(time, Due{line.slot, step});
        codec_fault = codec_fault || may_fail_bring_up(step);
        board_register_fault = board_register_fault || sticks_last_board_line(step);
      }
    }
    if (codec_fault) note_codec_fault(slots_[line.slot], time);
    if (board_register_fault) note_board_register_fault(time);
  }

  // A codec card or module whose bring-up fails is out of service until the MP brings it up again, so a codec
  // fault that the bring-up may meet takes the card out of the check without help until then.
  void note_codec_fault(Slot& slot, Milliseconds until) {
    if (now_ < slot.codecs_brought_up_by) note_bring_up_may_fail(slot);
    slot.codec_fault_until = std::max(slot.codec_fault_until, until);
  }

  // `again` where the bring-up is sure to run, so that it brings back a card whose last one failed.
  void note_bring_up(Slot& slot, bool again) {
    if (now_ < slot.codec_fault_until) {
      note_bring_up_may_fail(slot);
    } else if (again) {
      slot.bring_up_may_fail = false;
    }
    slot.sampled_from = now_ + longest_bring_up;
    slot.codecs_brought_up_by = now_ + longest_codec_bring_up;
  }

  // The MP's next activation tries a failed card again, but only its reset a failed module.
  static void note_bring_up_may_fail(Slot& slot) {
    slot.bring_up_may_fail = true;
    if (!slot.fitting.card.starts_with("uni ")) slot.activated = false;
  }

  static bool waits_for_reset(const Slot& slot) { return slot.needs_reset || slot.bring_up_may_fail; }

  // The board's DLM has no reset line, so the MP's reset (0B/2) programs its lines again at once. Its last
  // line decides whether that fails, and a failed module is out of service until the MP activates it, which
  // programs them once more.
  bool sticks_last_board_line(const std::string& step) const {
    const Fitting& board = slots_[0].fitting;
    if (board.card != "dlm" || board.lines.empty()) return false;
    return step.starts_with(sim::format("qdasl %u ", board.lines.back().port)) && step.ends_with(" stuck");
  }

  void note_board_register_fault(Milliseconds until) {
    if (board_reset_at_ && now_ < *board_reset_at_ + board_reset_delay)
      slots_[0].needs_activation = board_bring_up_may_fail_ = true;
    board_register_fault_until_ = std::max(board_register_fault_until_, until);
  }

  // An activation of lines that run leaves them as they are.
  void note_board_bring_up(const Sent& sent) {
    if (sent.sub != card_reset && !board_bring_up_may_fail_) return;
    board_reset_at_ = now_;
    if (now_ <= board_register_fault_until_) {
      slots_[0].needs_activation = board_bring_up_may_fail_ = true;
    } else if (is_taken(sent)) {
      slots_[0].needs_activation = board_bring_up_may_fail_ = false;
    }
  }

  // Only a plain card command for this line processor, while it has its own number, is sure to be taken.
  bool is_taken(const Sent& card_command) const {
    return card_command.plain && byte_value(card_command.data, 0) == 0 && !renumbered_;
  }

  void advance_to(Milliseconds time) {
    const auto wait_until = [this](Milliseconds then) {
      if (then > now_) script_.push_back(sim::format("wait %ums", then - now_));
      now_ = std::max(now_, then);
    };
    for (; !agenda_.empty() && agenda_.begin()->first <= time; agenda_.erase(agenda_.begin())) {
      wait_until(agenda_.begin()->first);
      follow(agenda_.begin()->second.step);
      script_.push_back(agenda_.begin()->second.step);
    }
    wait_until(time);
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
        if (sent && sent->id == settings_id && sent->sub == 0 && sent->plain)
          start_types_[line.port] = byte_value(sent->data, 6);
        // Under another line processor's number the card's settings are dropped.
        if (sent && sent->id == settings_id && renumbered_) junk_settings_[line.port] = true;
        script_.push_back(step);
      }
    }
    slots_[slot].fitting = std::move(fitting);
    slots_[slot].next.reset();
    slots_[slot].activated = false;
    note_bring_up(slots_[slot], false);
  }

  void pull(unsigned number) {
    Slot& slot = slots_[number];
    if (slot.next) return;
    const bool reseated = dice_.one_in(2);
    slot.next = reseated ? slot.fitting : choose_fitting(number, dice_);
    slot.next_due = now_ + (reseated ? dice_.below(time_to_reseat) : time_to_change_cards);
    slot.needs_reset = reseated;
    slot.bring_up_may_fail = false;
    slot.codec_fault_until = 0;
    slot.needs_activation = false;
    slot.fitting = {};
    forget_lamps(number, "a card pulled");

    // brimod looks for its modules only when it is loaded.
    std::erase_if(slot.next->lines, [this](const Line& line) {
      return line.kind == "access pair" && std::ranges::count(lines_at_load_, line) == 0;
    });
    std::erase_if(agenda_, [=](const auto& due) {
      return due.second.slot == number && needs_its_card(due.second.step);
    });
    write("slot $slot empty", whole_card(number));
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
    // The MP's bring-up activates every card and waits until each runs.
    for (Slot& slot : slots_) {
      slot.activated = true;
      slot.codecs_brought_up_by = 0;
    }
    begin("do platform mends", whole_card(0));
  }

  void begin_fault(const Line& line) {
    constexpr unsigned faults_for_each_pull = 25;
    if (dice_.one_in(faults_for_each_pull)) return pull(1 + dice_.below(2));
    const std::array<std::string, 4> sources{line.kind, line.chip, "mp", "board"};
    begin("<" + dice_.one_of(sources) + " fault>", line);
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
      dice_.one_in(stories_for_each_fault) ? begin_fault(line) : begin("<" + line.kind + ">", line);
    }
    advance_to(std::max(slots_[1].next_due, slots_[2].next_due));
    insert_due_cards();
    if (!agenda_.empty()) advance_to(agenda_.rbegin()->first);
  }

  void for_each_line(const std::string& section) {
    for (const Line& line : lines()) write("do " + line.kind + " " + section, line);
  }

  // The restart sets the country again. A VINETIC-xT card keeps the set-up of the country that it was loaded
  // in, so after junk that may have changed the country the MP resets it.
  void recover(bool country_may_have_changed) {
    write("do restart");
    for (unsigned slot = 0; slot < slot_count; ++slot) {
      const Fitting& fitting = slots_[slot].fitting;
      if (fitting.card == "empty") continue;
      const bool reset = waits_for_reset(slots_[slot]) || (country_may_have_changed && has_vinetic(fitting));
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

  // Why a line is left out of the check before the MP's help, or nothing.
  std::string needs_help(const Line& line) const {
    const Slot& slot = slots_[line.slot];
    if (slot.bring_up_may_fail) return "a bring-up under a codec fault";
    if (line.slot == 0 && board_bring_up_may_fail_) return "a bring-up under a register fault";
    if (slot.needs_reset) return "a reset";
    if (slot.needs_activation) return "an activation";
    if (settings_changed_) return "junk settings of the line processor";
    if (line.port < junk_settings_.size() && junk_settings_[line.port]) return "junk settings of the port";
    if (line.kind == "phone pair" && line.port + 1 < junk_settings_.size() && junk_settings_[line.port + 1])
      return "junk settings of the port";
    return {};
  }

  // Once the last fault has passed, every line, access and receiver works again before the MP restarts,
  // re-sends its settings or activates a card. Bringing a line to rest re-sends none of its settings.
  void check_without_help() {
    settings_changed_ = settings_changed_ || renumbered_;
    write("do quiet");
    check_lamps();
    // A card that waits for a reset or an activation ends its lines' alarms only once it runs again.
    std::string waiting;
    for (unsigned slot = 0; slot < slot_count; ++slot) {
      if (waits_for_reset(slots_[slot]) || slots_[slot].needs_activation) waiting += std::to_string(slot);
    }
    write(waiting.empty() ? "alarms ended" : "alarms ended except " + waiting);
    std::vector<Line> checked;
    for (const Line& line : lines()) {
      const bool access = line.kind == "access pair";
      const char* what = access ? "accesses" : "lines";
      const unsigned count = access ? 2 : 1;
      if (const std::string why = needs_help(line); !why.empty()) {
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
    if (settings_changed_) {
      left_out_["receivers, junk settings of the line processor"] += receiver_count;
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

  static unsigned slot_of(unsigned port) { return port >= 128 ? 2 : port >= 64 ? 1 : 0; }

  void forget_lamps(unsigned slot, const std::string& why) {
    for (unsigned port = 0; port < 192; ++port) {
      if (slot_of(port) == slot) lamps_[port].unknown = why;
    }
  }

  void forget_lamps(const std::string& why) {
    for (unsigned slot = 0; slot < slot_count; ++slot) forget_lamps(slot, why);
  }

  // Commands for a port that leave its lamp as it is: calls, tones, receivers, digital phones, trunks and
  // cards with a processor.
  static bool leaves_lamps(int64_t id) {
    return std::ranges::count(std::array{0x00, 0x01, 0x02, 0x03, 0x05, 0x0E, 0x0F, 0x11, 0x12, 0x13, 0x1A,
                                         0x23, 0x25, 0x2A, 0x3E, 0x44, 0x4C},
                              id) > 0;
  }

  void follow(const std::string& step) {
    const std::vector<sim::script::Word> words = sim::script::split_words(step);
    if (words.size() >= 3 && words[0].text == "line") {
      // Dial pulses and a flash end with the loop closed, and so does a loop opened for a while.
      const unsigned port = std::stoul(words[1].text) % lamps_.size();
      Lamp& lamp = lamps_[port];
      const std::string& verb = words[2].text;
      const bool timed = words.size() > 3 && words[3].text == "for";
      if (verb == "lift" || verb == "flash" || verb == "pulses" || verb == "dial" || verb == "close" ||
          verb == "open" || verb == "hangup") {
        // A ring ends only once the card has confirmed the closure as an off-hook; a shorter one, or one that
        // the card cannot see while it is brought up, leaves it ringing on. Only a lift or a loop closed for
        // good is timed: after dial pulses, a flash or a loop opened for a while the ring is taken to go on.
        if (lamp.closed_while_ringing &&
            now_ >= *lamp.closed_while_ringing + off_hook_time_ + off_hook_margin)
          lamp.ringing = false;
        lamp.off_hook = verb == "open" ? timed : verb == "close" ? !timed : verb != "hangup";
        const bool held = verb == "lift" || (verb == "close" && !timed);
        lamp.closed_while_ringing.reset();
        if (held && lamp.ringing && now_ >= slots_[slot_of(port)].sampled_from)
          lamp.closed_while_ringing = now_;
      }
    }
    const auto sent = sent_by(step);
    if (!sent) return;
    // The line processor's number moves every port until it is 0 again.
    const int64_t first = byte_value(sent->data, 0);
    if (sent->id == line_processor_number_id && sent->sub == 3 && sent->plain && first >= 0) {
      renumbered_ = first != 0;
      return;
    }
    // The settings that the MP's restart sends again, as every call depends on them: the codec options, the
    // timing, the law and the country.
    const bool line_processor =
        std::ranges::count(std::array{0x06, 0x08, 0x0A, 0x3C, 0x3F, 0x43}, sent->id) > 0;
    const bool sets_all =
        (sent->id == system_settings_id && (sent->sub == 0 || sent->sub == 1 || sent->sub == 4)) ||
        configures(step);
    if (sets_all || sent->id < 0) settings_changed_ = true;
    if (sent->id < 0 || (sent->id == system_settings_id && sent->sub == 1)) follow_hook_time(*sent);
    if (sent->id == settings_id && sent->port >= 0 &&
        static_cast<size_t>(sent->port) < junk_settings_.size()) {
      junk_settings_[sent->port] = true;
      // New line attributes bring the card up again.
      if (sent->sub == station_attributes || sent->sub == trunk_attributes)
        note_bring_up(slots_[slot_of(sent->port)], false);
    }
    const bool switches_any_lamp =
        (line_processor && (sent->id != system_settings_id || sent->sub == 1)) || sent->id < 0 ||
        (renumbered_ && sent->id == station_command_id && sent->sub <= station_lamp);
    if (switches_any_lamp) return forget_lamps("junk from the MP");
    if (sent->id == card_command_id) return follow_card_command(*sent);
    if (sent->port < 0 || static_cast<size_t>(sent->port) >= lamps_.size() || leaves_lamps(sent->id)) return;
    Lamp& lamp = lamps_[sent->port];
    const bool station = sent->id == station_command_id;
    if (station && sent->plain && first >= 0 && sent->sub == station_lamp) {
      lamp.lit = (first & 1) != 0;
      lamp.unknown.clear();
    } else if (station && sent->plain && first >= 0 && sent->sub == station_ring) {
      lamp.ringing = first != 0;
      lamp.ring_ordered = first != 0;
    } else if (station && (sent->sub == station_open_loop || sent->sub == station_reversal)) {
      lamp.unknown = "a reversal or an open loop";  // each takes the line from its lamp
    } else if (!station || !sent->plain || sent->sub == station_lamp || sent->sub > station_reversal) {
      lamp.unknown = "junk from the MP";
    }
  }

  void follow_card_command(const Sent& sent) {
    const int64_t card = byte_value(sent.data, 1);
    if (card < 0 || card >= slot_count) return forget_lamps("junk from the MP");
    const unsigned number = slot_of_card(static_cast<unsigned>(card));
    Slot& slot = slots_[number];
    const bool activates = sent.sub == card_activation || sent.sub == card_reset;
    // A reset brings a codec card up again, an activation only one that is not yet activated. Other cards may
    // restart at any activation.
    const bool brings_up = sent.sub == card_reset || (sent.sub == card_activation && !slot.activated);
    if (activates && is_taken(sent)) slot.activated = true;
    if (brings_up) {
      note_bring_up(slot, is_taken(sent));
    } else {
      slot.sampled_from = now_ + longest_bring_up;
    }
    if (activates && number == 0) note_board_bring_up(sent);
    forget_lamps(number, "an activation");
  }

  // The MP's hook times (08/1 of kind 0) set the off-hook time of every line; where a step leaves it in
  // doubt, the longest is taken.
  void follow_hook_time(const Sent& sent) {
    const int64_t kind = byte_value(sent.data, 0);
    const int64_t off_hook = byte_value(sent.data, 4);
    if (sent.id < 0 || !sent.plain || kind < 0 || (kind == 0 && off_hook < 0)) {
      off_hook_time_ = longest_off_hook_time;
    } else if (kind == 0) {
      off_hook_time_ = std::max(off_hook_time_, static_cast<Milliseconds>(off_hook) * 10);
    }
  }

  // Every lamp that the MP has left lit must show, except where the card has none.
  void check_lamps() {
    const bool by_polarity = country_ == 8 || country_ == 13 || country_ == 18;
    for (const Line& line : lines()) {
      if (line.kind != "station" && line.kind != "vxt station") continue;
      const Lamp& lamp = lamps_[line.port];
      if (!lamp.lit) continue;
      const std::string& card = slots_[line.slot].fitting.card;
      std::string why = lamp.unknown;
      if (waits_for_reset(slots_[line.slot])) why = "a reset";
      if (why.empty() && slots_[line.slot].needs_activation) why = "an activation";
      if (why.empty() && lamp.off_hook) why = "off-hook";
      if (why.empty() && lamp.ringing) why = "ringing";
      // Only the chips that switch their own lamps light it again once a ring ends by itself.
      const bool own_lamps = line.chip == "dxt" || line.chip == "vxt";
      if (why.empty() && lamp.ring_ordered && !own_lamps) why = "a ring not called off";
      // An SLC card shows a waiting message by its lamp in every country, and the SLC hybrid has no lamp
      // supply; a SLAC card shows one only by polarity.
      const bool slc = line.chip == "no chip";
      const bool slac = card.find("slac") != std::string::npos;
      if (why.empty() && (card == "hybrid-slc" || (slac && !by_polarity))) why = "a card without lamps";
      if (!why.empty()) {
        ++left_out_["lamps, " + why];
        continue;
      }
      ++checked_["lamps"];
      write(by_polarity && !slc ? "do reversal check" : "do lamp check", line);
    }
  }

  fuzz::Grammar stories_;
  Dice dice_;
  unsigned country_;
  bool a_law_;
  std::array<Slot, slot_count> slots_;
  std::vector<Line> lines_at_load_;
  std::multimap<Milliseconds, Due> agenda_;
  Milliseconds now_ = 0;
  Milliseconds off_hook_time_ = default_off_hook_time;
  Steps script_;
  std::array<Lamp, 192> lamps_{};
  bool renumbered_ = false;
  std::optional<Milliseconds> board_reset_at_;  // or its activation after a failed bring-up
  Milliseconds board_register_fault_until_ = 0;
  bool board_bring_up_may_fail_ = false;
  bool settings_changed_ = false;           // by junk that any line may depend on
  std::array<bool, 192> junk_settings_{};   // by junk for that port
  std::array<int64_t, 192> start_types_{};  // a trunk's, from the settings of its card's set-up
  std::map<std::string, unsigned> checked_;
  std::map<std::string, unsigned> left_out_;
};

}  // namespace

Plan make_plan(unsigned seed, unsigned minutes) { return Planner(seed).plan(minutes); }

}  // namespace soak
