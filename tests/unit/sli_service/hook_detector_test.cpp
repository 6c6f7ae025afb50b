// The limits to the sample, which a script cannot hit: it does not know where the 10 ms ticks fall.
#include <gtest/gtest.h>

#include "sp_app/sli_service/station_driver.h"

namespace sp {
namespace {

constexpr HwPort port{40};

// Feeds runs of samples, the first closed and then alternating, to a record that starts clear.
const port_rec& after(std::initializer_list<unsigned> runs, const StationDriver& driver = slac_driver()) {
  bool closed = true;
  for (const unsigned run : runs) {
    for (unsigned i = 0; i < run; ++i) detect_hook(port, closed, driver.family);
    closed = !closed;
  }
  return porttb[port];
}

TEST(HookDetector, ConfirmsOffHookAtTheFourthSampleInARow) {
  EXPECT_FALSE(is_off_hook(after({3, 1, 3})));
  EXPECT_TRUE(is_off_hook(after({1})));
}

TEST(HookDetector, JudgesABreakByItsLength) {
  const struct {
    unsigned samples;
    uint8_t digit;
    uint8_t events;
  } cases[] = {
      {2, no_digit, 0},
      {3, 1, 0},
      {12, 1, 0},
      {13, no_digit, 0},
      {35, no_digit, 0},
      {36, no_digit, hook_event::flash},
      {79, no_digit, hook_event::flash},
      {80, no_digit, 0},
      {100, no_digit, 0},
      {101, no_digit, hook_event::on_hook},
  };
  for (const auto& c : cases) {
    porttb[port] = {};
    porttb[port].digit = no_digit;
    const port_rec& station = after({10, c.samples, 13});
    EXPECT_EQ(station.digit, c.digit) << c.samples;
    EXPECT_EQ(station.hook_events.value, c.events) << c.samples;
  }
}

TEST(HookDetector, BridgesABounceAndEndsADigitAfterTheLongestMake) {
  EXPECT_EQ(after({10, 2, 1, 2, 12, 6, 12}).digit, 0);
  EXPECT_EQ(after({1}).digit, 2);
}

TEST(HookDetector, TripsTheRingingAsSoonAsTheFamilyAllows) {
  const std::pair<const StationDriver&, unsigned> cases[] = {
      {slm_driver(), 1}, {slac_driver(), 2}, {slc_driver(), 4}};
  for (const auto& c : cases) {
    porttb[port] = {};
    porttb[port].line_flags.set(station_line::ringing);
    EXPECT_TRUE(is_ringing(after({c.second - 1}, c.first))) << c.second;
    EXPECT_FALSE(is_ringing(after({1}, c.first))) << c.second;
  }
}

}  // namespace
}  // namespace sp
