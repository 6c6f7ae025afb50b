// A call that the user places, up to its answer.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

void place_call(Job& job);
void begin_overlap_sending(Job& job);
void send_digits(Job& job);
void cc_process_ns_call_proc_in(Job& job);
void cc_process_ns_alert_in(Job& job);
void cc_process_ns_progress_in(Job& job);

// The same in a call that is under way, where progress on a voice channel may count as the answer.
void take_progress_or_answer(Job& job);

// Also takes the network's acknowledge of the user's answer to an incoming call.
void cc_process_ns_conn_co(Job& job);

// The same in a call that is under way, which loses user-to-user information if the answer has none.
void take_answer(Job& job);

// What came with a connect.
struct Connection {
  Party connected;
  std::optional<Progress> progress;
  std::optional<Charging> charging;
  std::optional<UserToUser> uui;
  os::ConstBytes date_time;
  Extensions extensions;
};

// The last step of a call's set-up, in either direction.
void cc_snd_conn_co_and_set_active(Job& job, const Connection& connection);

}  // namespace brm::call_control
