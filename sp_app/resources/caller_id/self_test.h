// The caller-ID self-test: three channels send a message through the time switch to the other three. It
// takes all six whoever holds them, so caller ID that arrives on a trunk meanwhile is lost.
#pragma once

#include "sp_app/resources/caller_id/cid_channel.h"
#include "sp_app/resources/caller_id/parser.h"

namespace sp {

constexpr uint8_t caller_id_test = 7;  // the sub-id of the command and of its result

inline bool selfCIDTestStart = false;  // the test runs
inline uint8_t testslot = 0;           // as the MP named it; the test is the same for any

// Starts the test, or starts it over. The result goes to the function-test task.
void start_caller_id_test(uint8_t slot);

// Main loop: one step on each pass.
void mspCIDTest();

// A hook for checking the test's commands, which this board does not need.
inline void cmdCheck() {}

// While the test runs, what the channels receive goes here.
inline constinit PerCidChannel<cid_rx_msg_rec> cmbuf;

}  // namespace sp
