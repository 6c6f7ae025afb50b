// A call from the network, up to its answer.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

void take_call(Job& job);

// Further digits: those that call control waits for before it presents the call, and those behind that.
void collect_digits(Job& job);
void pass_digits_on(Job& job);

void answer_with_proceeding(Job& job);
void answer_with_progress(Job& job);
void answer_with_alerting(Job& job);
void answer_with_connect(Job& job);

// What the access's options have call control answer by itself. True when that has connected the call.
bool cc_snd_ns_call_proc_alert_conn(Job& job, const NsFields& fields = {});

}  // namespace brm::call_control
