#include "sp_app/resources/switching/tone_recognition.h"

#include <gtest/gtest.h>

#include "sp_app/core/settings.h"

namespace sp {
namespace {

class DspToneEvents : public testing::Test {
 protected:
  DspToneEvents() { msp_busy_tone_limit = 0x100 + 15; }  // only the low byte counts

  RecognisedTone event_after(uint8_t ticks, uint8_t code) {
    if (receiver.repeat_timer_runs) receiver.repeat_timer += ticks;
    return take_dsp_event(receiver, code);
  }

  tone_rx_rec receiver;
};

TEST_F(DspToneEvents, MustRepeatWithinTheLimit) {
  EXPECT_FALSE(event_after(0, tone_code::busy));
  EXPECT_EQ(event_after(15, tone_code::busy), 1);

  EXPECT_FALSE(event_after(1, tone_code::busy));
  EXPECT_FALSE(event_after(16, tone_code::busy));

  // The late event did not count as a first one.
  EXPECT_FALSE(event_after(1, tone_code::busy));
  EXPECT_EQ(event_after(1, tone_code::busy), 1);
}

TEST_F(DspToneEvents, AnotherCodeStartsAgainAndSilenceIsNoTone) {
  for (const uint8_t code : {tone_code::busy, tone_code::none, tone_code::none, tone_code::busy})
    EXPECT_FALSE(event_after(0, code));
}

TEST_F(DspToneEvents, SpainReportsTheWantedTone) {
  COUNTRY_CODE_1 = Country::spain;
  receiver.wanted_tone = 2;
  EXPECT_FALSE(event_after(0, tone_code::busy));
  EXPECT_EQ(event_after(1, tone_code::other), 3);
  EXPECT_EQ(event_after(1, tone_code::busy), 3);
}

}  // namespace
}  // namespace sp
