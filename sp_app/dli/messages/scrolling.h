// Texts that scroll along one line of a phone without the large display: a text of the station's own, that
// of one of 16 groups, or a common one. The main loop stores them and the 50 ms thread moves them.
#pragma once

#include "os/bytes.h"
#include "sp_app/core/numbers.h"

namespace sp {

constexpr size_t longest_scrolling_text = 300;

struct ScrollingText {
  static constexpr uint8_t shortest_period = 3;
  static constexpr uint8_t longest_period = 10;

  uint8_t period;  // in 100 ms ticks
  uint8_t ticks;
  uint8_t shown;  // only 1 shows it
  uint16_t length;
  std::array<uint8_t, longest_scrolling_text> characters;
};

// The MP has two codes for a station's own text.
enum class TextSource : uint8_t { own = 0, group = 1, own_too = 2 };
enum class DisplayLine : uint8_t { upper = 0, lower = 1 };

constexpr uint8_t group_count = 16;
constexpr uint8_t no_group = 0xFF;  // in a message: the common text, or all groups

struct ScrollState {
  bool active = false;
  bool paused = false;  // was active until a new group text came
  TextSource source = TextSource::group;
  DisplayLine line = DisplayLine::lower;
  uint8_t group = no_group;
  uint16_t position = 0;

  bool shows_group_text() const { return source == TextSource::group; }
};

extern std::array<ScrollingText, group_count + 1> dis_data;  // the last is the common text
extern PerPort<ScrollingText> Pdata_db;
extern PerPort<ScrollState> Pstate_db;
inline uint8_t NEWSALL = 0;  // 1: the common text takes the place of every group's

// Null for a number that is neither a group nor no_group.
inline ScrollingText* group_text(uint8_t group) {
  if (group == no_group) return &dis_data.back();
  return group < group_count ? &dis_data[group] : nullptr;
}

}  // namespace sp
