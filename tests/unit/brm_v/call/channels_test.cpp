// Alternating between two calls is the one use of a channel that network signalling never grants.
#include "brm_v/appl/cc/call/channels.h"

#include <gtest/gtest.h>

namespace brm::call_control {
namespace {

TEST(SharedChannel, StaysOnUntilBothCallsHaveEndedAfterAlternating) {
  for (const bool active_ends_first : {true, false}) {
    cc_call_rec first{.profile = cc_access_profile('V'), .channels = {.count = 1, .numbers = {1}}};
    cc_call_rec second{.profile = cc_access_profile('D'), .channels = first.channels};
    cc_na_rec access{.channel_count = 2};
    const cc_b_chan_rec& channel = *access.channel(1);
    // Both calls hold channel 1, so each activation takes it over from the other, and the first
    // call ends up as the active one.
    for (cc_call_rec* const call : {&first, &second, &first}) make_active(access, *call);
    switch_and_start(access, first);
    EXPECT_FALSE(first.held);
    EXPECT_TRUE(second.held);

    cc_call_clear(access, active_ends_first ? first : second);
    // The code follows the call that is left: 'C' when the 'D' call remains, 'B' when the 'V' call
    // does. 'O' may come only with the second clearing.
    EXPECT_EQ(channel.last_switching_code, active_ends_first ? 'C' : 'B');
    cc_call_clear(access, active_ends_first ? second : first);
    EXPECT_EQ(channel.last_switching_code, 'O');
    EXPECT_FALSE(channel.in_use());
  }
}

}  // namespace
}  // namespace brm::call_control
