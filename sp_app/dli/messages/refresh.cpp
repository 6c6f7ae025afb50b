// Every 50 ms: sends the LED changes that wait, and moves the scrolling texts.
#include "sp_app/dli/led_map.h"
#include "sp_app/dli/messages/addressee.h"
#include "sp_app/dli/messages/display_commands.h"
#include "sp_app/dli/messages/phone_messages.h"
#include "sp_app/dli/messages/scrolling.h"

namespace sp {
namespace {

// A quarter of the map in each pass keeps a burst of changes from flooding the link.
constexpr unsigned led_slots_per_pass = led_slot_count / 4;

constexpr uint8_t first_hangul_byte = 0xA0;
constexpr uint8_t highest_tick = 16;

void refresh_leds(HwPort station) {
  uint8_t& next = LED_PTR[station];
  for (LedSlot& slot : std::span(LED_MAP[station]).subspan(next, led_slots_per_pass)) {
    if (const auto change = slot.take()) Send_led_msg(station, change->command, change->led);
  }
  next = (next + led_slots_per_pass) % led_slot_count;
}

bool is_due(const ScrollingText& text) { return text.ticks > text.period; }

// Null for a station that shows its group's text and is in no group.
ScrollingText* text_of(HwPort station) {
  const ScrollState& state = Pstate_db[station];
  if (!state.shows_group_text()) return &Pdata_db[station];
  if (NEWSALL == 1) return group_text(no_group);
  return state.group == no_group ? nullptr : group_text(state.group);
}

bool has_wide_display(HwPort station) {
  return is_one_of(terminal_type(station), '0', '1', '2', '4', '5', '6');
}

// Shifts the line to the left and leaves the cursor in its last column.
void make_room(HwPort station, DisplayLine line) {
  using namespace lcd_position;
  if (line != DisplayLine::upper && line != DisplayLine::lower) return;
  const uint8_t start = line == DisplayLine::lower ? lower_line : upper_line;
  shlft_msg(station, start);
  crpos_msg(station, start + (has_wide_display(station) ? right_part + right_columns : left_columns) - 1);
}

void display(HwPort station, const ScrollingText& text) {
  if (text.shown != 1 || text.length == 0) return;
  ScrollState& state = Pstate_db[station];
  make_room(station, state.line);

  const bool ends_in_hangul = text.characters[text.length - 1] >= first_hangul_byte;
  if (state.position >= text.length - ends_in_hangul) state.position = 0;
  const os::ConstBytes rest = os::ConstBytes(text.characters).subspan(state.position);
  if (rest[0] < first_hangul_byte) {
    dchar_msg(station, rest.first(1));
    state.position += 1;
  } else {
    dsp_hangul_msg(station, rest, 3);  // three bytes go out, though the text moves by two
    state.position += 2;
  }
}

// A shared text's ticks restart only after the pass, so that all its readers move in step.
void display_lcd_module() {
  std::array<bool, group_count + 1> moved{};
  for_refreshed_stations([&](HwPort station) {
    ScrollingText* text = Pstate_db[station].active ? text_of(station) : nullptr;
    if (!text || !is_due(*text) || CHK_LARGE_LCD(station)) return;
    display(station, *text);
    if (Pstate_db[station].shows_group_text()) {
      moved[text - dis_data.data()] = true;
    } else {
      text->ticks = 0;
    }
  });
  for (size_t group = 0; group < moved.size(); ++group) {
    if (moved[group]) dis_data[group].ticks = 0;
  }
}

void count_tick(ScrollingText& text) { text.ticks = text.ticks < highest_tick ? text.ticks + 1 : 0; }

}  // namespace

void led_srv() {
  for_refreshed_stations([](HwPort station) {
    if (is_digital_phone(station)) refresh_leds(station);
  });
  display_lcd_module();
}

void advance_display_ticks() {
  for (ScrollingText& text : dis_data) count_tick(text);
  for (const Slot slot : all_slots) {
    for (const HwPort station : phone_stations(slot)) count_tick(Pdata_db[station]);
  }
}

}  // namespace sp
