// The times, tests and reports that the state machines have in common.
#pragma once

#include "sp_app/core/line_reports.h"
#include "sp_app/core/settings.h"
#include "sp_app/trk_service/machines/machines.h"
#include "sp_app/trk_service/parameters.h"

namespace sp::trunk {

// In 100 ms ticks. A time has passed when its timer exceeds it.
constexpr uint8_t guardtime = 3;  // after an answer
constexpr uint8_t loop_wait = 15;
constexpr uint8_t connect_delay = 1;
constexpr uint8_t answer_before_break = 10;
constexpr uint8_t break_after_answer = 20;

constexpr uint8_t rlsmsgtm = 3;  // seconds that the MP has to release a call that has ended

enum class Outcome : uint8_t { done = 0, no_response = 1, line_busy = 2 };

inline void report_call(const port_rec& port) { hof_msg(port.hno, os::raw(port.port_kind)); }
inline void report_abandoned(const port_rec& port) { noring_msg(port.hno, os::raw(port.port_kind)); }
inline void report_cleared(const port_rec& port) { hon_msg(port.hno, os::raw(port.port_kind)); }

// To the diagnostics when the seizure is a line test.
void report_seizure(const port_rec& port, Outcome outcome);

// For the kinds whose flash is a release and a new seizure: that one's outcome ends the flash.
void report_seizure_or_flash(port_rec& port, Outcome outcome);

void finish_flash(port_rec& port, Outcome outcome = Outcome::done);

// Takes what the pulse counter has left. False when it has left nothing.
bool report_digit(port_rec& port);

// Stops whatever would close the loop again: a running digit, a timed break, or the wait for tip ground.
void stop_line_jobs(port_rec& port);

// Whether the MP has asked for a flash, which the caller now begins.
bool begins_flash(port_rec& port);

// A reset of the line circuit has cut what was under way, or asked for, and it is over: the line jobs stop
// without a report, a wink being sent ends as its time would end it, and a flash is left to its machine as
// cut; one that had taken the line leaves it as the reset did. Once the circuit runs again, the call goes on
// without them, or ends as its machine finds.
void cut_by_reset(port_rec& port);

// Whether a reset has cut the flash of a call that the MP has not released since.
bool take_cut_flash(port_rec& port);

// Whether the MP has asked for the release. If so, whatever would close the loop again is stopped without a
// report: a running digit, a timed break, or the wait for tip ground.
bool take_up_release(port_rec& port);

// The same, or else whether the MP has had its time.
inline bool release_is_due(port_rec& port) { return take_up_release(port) || port.tmr_1s > rlsmsgtm; }

// Whether a signal has been there for more than `ticks` of the 50 ms timer, which its absence holds at 0.
bool has_lasted(port_rec& port, bool present, int ticks);

// Whether it has been away for longer than the loop-loss time, by the 100 ms timer.
bool is_lost(port_rec& port, bool present);

// The same for the current of a loop whose supervision the MP can switch off.
inline bool is_current_lost(port_rec& port, bool present) {
  return is_lost(port, present) &&
         (parameters(port).loop_loss_time != loop_unsupervised || port.trk_flags.has(trk_flag::loop_opened));
}

// Whether the ringing has paused for longer than the ring-off time, by the 1 s timer.
bool has_stopped_ringing(port_rec& port, bool ringing);

inline bool answer_delay_over(const port_rec& port, uint8_t ticks) {
  return ticks > parameters(port).debounce + guardtime;
}

inline bool release_guard_over(const port_rec& port) {
  return port.tmr_100ms >= parameters(port).release_guard;
}

// After a seizure that found the line busy, which has left the line untouched.
inline void withdraw_seizure(port_rec& port) {
  port.port_flags = {};
  port.state = idle_state;
}

// Ends the call of any kind of trunk, and tells the MP.
void END_state(port_rec& port);

}  // namespace sp::trunk
