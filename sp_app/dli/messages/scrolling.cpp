#include "sp_app/dli/messages/scrolling.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/display_commands.h"
#include "sp_app/dli/messages/phone_messages.h"

namespace sp {

constinit std::array<ScrollingText, group_count + 1> dis_data{};
constinit PerPort<ScrollingText> Pdata_db{};
constinit PerPort<ScrollState> Pstate_db{};

namespace {

constexpr uint8_t last_fragment = 0xFF;

// Texts and member lists share the fragment counter, so the MP must not interleave them.
struct Collection {
  uint8_t expected = 0;
  uint8_t group = no_group;
  uint16_t length = 0;
  std::array<uint8_t, longest_scrolling_text> characters{};

  void end() { expected = length = 0; }
  void abandon() {
    end();
    group = no_group;
  }
  void copy_to(ScrollingText& text) const {
    text.length = os::put_bytes(text.characters, 0, {characters.data(), length});
  }
};

constinit Collection temp_data;

bool is_own(TextSource source) { return source == TextSource::own || source == TextSource::own_too; }

std::optional<HwPort> scrolling_phone(SystemPort port) {
  const auto station = digital_station(port);
  return station && !CHK_LARGE_LCD(*station) ? station : std::nullopt;
}

// They follow their count, and go no further than the longest message.
os::ConstBytes listed_bytes(const mid_msg_rec& msg) {
  constexpr size_t list_at = 4;
  constexpr size_t longest_list = mid_msg_rec::longest - mid_msg_rec::header_size - list_at;
  return msg.data_from(list_at, std::min<size_t>(msg.data(list_at - 1), longest_list));
}

bool follows(const ScrollState& state, uint8_t group) {
  return state.shows_group_text() && (group == no_group || group == state.group);
}

void restart_line(HwPort station) {
  Pstate_db[station].position = 0;
  if (Pstate_db[station].active) lowclr_msg(station);
}

void empty(ScrollingText& text) {
  text.period = ScrollingText::shortest_period;
  text.ticks = text.shown = text.length = 0;
}

// Its readers pause until the MP shows the new text. False for a number that is no group.
bool store_group_text(uint8_t group) {
  for_activated_stations([=](HwPort station) {
    ScrollState& state = Pstate_db[station];
    state.paused = state.active && follows(state, group);
    if (!state.paused) return;
    state.active = false;
    state.position = 0;
    lowclr_msg(station);
  });
  ScrollingText* text = group_text(group);
  if (text) temp_data.copy_to(*text);
  return text != nullptr;
}

// False only for another line processor's port.
bool store_own_text(SystemPort port) {
  if (const auto station = scrolling_phone(port)) {
    temp_data.copy_to(Pdata_db[*station]);
    Pdata_db[*station].shown = 1;
    Pstate_db[*station].position = 0;
    Pstate_db[*station].line == DisplayLine::lower ? lowclr_msg(*station) : uppclr_msg(*station);
  }
  return Port2LP(port);
}

void show_own_text(HwPort station, TextSource source, uint8_t shown, DisplayLine line) {
  ScrollState& state = Pstate_db[station];
  Pdata_db[station].shown = shown;
  if (shown <= 1) {
    state.source = shown ? source : TextSource::group;
    state.line = shown ? line : DisplayLine::lower;
  }
  state.position = 0;
}

void show_group_text(uint8_t group, uint8_t shown) {
  if (ScrollingText* text = group_text(group)) text->shown = shown;
  if (group == no_group) NEWSALL = shown;
  if (group == no_group && shown == 0) {
    for (ScrollingText& text : dis_data) text.shown = 0;
  }
  for_activated_stations([=](HwPort station) {
    ScrollState& state = Pstate_db[station];
    if (!state.shows_group_text()) return;
    if (follows(state, group)) restart_line(station);
    state.active |= state.paused;
    state.paused = false;
  });
}

void dissolve_groups() {
  for (const Slot slot : all_slots) {
    for (const HwPort station : ports_of(slot, most_phones_in_slot)) {
      ScrollState& state = Pstate_db[station];
      state.group = no_group;
      if (!state.shows_group_text()) continue;
      state.paused = false;
      state.line = DisplayLine::lower;
      restart_line(station);
    }
  }
  for (uint8_t group = 0; group < group_count; ++group) empty(dis_data[group]);
}

void leave_group(HwPort station) {
  Pstate_db[station].group = no_group;
  Pstate_db[station].position = 0;
  lowclr_msg(station);
}

}  // namespace

void ini_disLCD_test() {
  const auto blank = [](ScrollingText& text) {
    empty(text);
    text.characters.fill(' ');
  };
  std::for_each(dis_data.begin(), dis_data.end(), blank);
  std::for_each(Pdata_db.begin(), Pdata_db.end(), blank);
}

// 3E/0: a fragment of a text: its number, whose text it is, the group, a count, and characters.
void mid_3E_subid_0(const mid_msg_rec& msg) {
  const uint8_t fragment = msg.data(0);
  const TextSource target{msg.data(1)};
  const uint8_t group = msg.data(2);

  if (fragment == 0 || fragment == last_fragment) temp_data.group = group;
  if (fragment != last_fragment && (fragment != temp_data.expected || group != temp_data.group)) {
    return temp_data.abandon();
  }
  temp_data.length += os::put_bytes(temp_data.characters, temp_data.length, listed_bytes(msg));
  if (fragment != last_fragment) {
    ++temp_data.expected;
    return;
  }
  const bool taken =
      target == TextSource::group ? store_group_text(group) : is_own(target) && store_own_text(msg.port());
  taken ? temp_data.end() : temp_data.abandon();
}

// 3E/1: scrolling on or off.
void mid_3E_subid_1(const mid_msg_rec& msg) {
  const auto station = scrolling_phone(msg.port());
  if (!station || msg.data(1) > 1) return;
  ScrollState& state = Pstate_db[*station];
  state.active = msg.data(1) == 1;
  if (!state.active) state.position = 0;
}

// 3E/2: whose text, its period, and the group.
void mid_3E_subid_2(const mid_msg_rec& msg) {
  const TextSource target{msg.data(0)};
  const uint8_t period = msg.data(1);
  ScrollingText* shared = group_text(msg.data(2));
  if (!shared) return rtl_printf("\n[ERROR] mid_3E_subid_2() group_num : %02X", msg.data(2));
  if (period < ScrollingText::shortest_period || period > ScrollingText::longest_period) return;

  const auto station = scrolling_phone(msg.port());
  if (target == TextSource::group) shared->period = period;
  if (is_own(target) && station) Pdata_db[*station].period = period;
}

// 3E/3: whose text, whether it is shown, the group, and the line.
void mid_3E_subid_3(const mid_msg_rec& msg) {
  const TextSource target{msg.data(0)};
  if (target == TextSource::group) return show_group_text(msg.data(2), msg.data(1));
  const auto station = scrolling_phone(msg.port());
  if (is_own(target) && station) show_own_text(*station, target, msg.data(1), DisplayLine{msg.data(3)});
}

// 3E/4: a fragment of a member list: its number, the action, the group, a count, and ports.
void mid_3E_subid_4(const mid_msg_rec& msg) {
  enum Action { join = 1, dissolve_all = 2 };
  const uint8_t fragment = msg.data(0);
  const uint8_t action = msg.data(1);
  const uint8_t group = msg.data(2);
  const os::ConstBytes ports = listed_bytes(msg);
  if (!group_text(group)) return;
  if (action == dissolve_all) return dissolve_groups();
  if (ports.size() < 2) return;

  const bool in_turn = fragment == temp_data.expected || fragment == last_fragment;
  temp_data.expected = in_turn ? fragment + 1 : 0;
  for (size_t at = 0; in_turn && at + 2 <= ports.size(); at += 2) {
    const auto station = scrolling_phone(SystemPort(os::get_le16(ports, at)));
    if (!station) continue;
    if (action == join) {
      Pstate_db[*station].group = group;
    } else {
      leave_group(*station);
    }
  }
}

}  // namespace sp
