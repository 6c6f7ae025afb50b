/*
 * Answers the user's requests to an access: registration, parameters and the test loop on a B
 * channel. Registration and parameters are confirmed with a new primitive. The loop test and the
 * refusal write their result into the received message and send that back, so fields they do not
 * overwrite return as they came.
 */
#include "brm_v/appl/cc/call/management.h"

#include "brm_v/appl/cc/call/channels.h"
#include "brm_v/appl/cc/call/senders.h"

namespace brm::call_control {
namespace {

using acu::Init;
using acu::Test;

constexpr uint8_t silent_user_sapi = 'C';  // such a user is told nothing of calls
constexpr uint8_t loop_test = 'L';
constexpr uint8_t management_refusal = 113;

// Whether the loop is closed afterwards; nothing when the request cannot be met.
std::optional<bool> operate_loop(cc_na_rec& access, uint8_t number, Action action) {
  const cc_b_chan_rec* const channel = access.channel(number);
  if (channel == nullptr) return {};
  const bool closed = channel->last_switching_code == switching::close_loop;
  if (action == Action::enquire) return closed;
  const bool close = action == Action::activate;
  // Closing a closed loop or opening an open one cannot be met, and test_loop reports it as
  // refused. An enquiry has returned before this and succeeds for each channel that exists.
  if (close == closed) return {};
  cc_b_switch(access, {&number, 1}, close ? switching::close_loop : switching::open_loop);
  return close;
}

}  // namespace

void register_user(Job& job) {
  job.user = {Entity{job.acu[Init::entity]}, job.acu[Init::sapi]};
  const bool accepted = job.user.takes_calls() || job.user.sapi == silent_user_sapi;
  UserPrimitive confirmation{Init::size};
  confirmation.put(Init::result, result_of(accepted));
  // A refused user is not stored, so whoever was registered before stays registered.
  if (accepted) {
    job.access->entry.user = job.user;
  } else {
    confirmation.put(Init::sapi, job.user.sapi);
  }
  cc_snd_to_user(job, ACU_INIT_CO, confirmation);
}

void confirm_parameters(Job& job) { cc_snd_to_user(job, ACU_SETPARM_CO, UserPrimitive{4}); }

void test_loop(Job& job) {
  // Other kinds of test get no answer at all, whereas an unknown action on a loop is sent back
  // unchanged.
  if (job.acu[Test::kind] != loop_test) return;
  const Action action{job.acu[Test::action]};
  if (action == Action::activate || action == Action::cancel || action == Action::enquire) {
    const std::optional<bool> closed = operate_loop(*job.access, job.acu[Test::b_channel], action);
    FieldWriter answer{job.received->area()};
    answer.put(Test::action, os::raw(closed ? Action::done : Action::refused));
    // The optional tells whether the request was met, its value whether the loop is closed: a
    // successful cancel holds false, which gives done and a loop_closed of 0.
    if (closed) answer.put(Test::loop_closed, *closed);
  }
  cc_retransmit_to_user(job, ACU_TEST_CO);
}

void refuse_management_request(Job& job) {
  FieldWriter{job.received->area()}.put(0, os::raw(Action::refused));
  cc_retransmit_to_user(job, management_refusal);
}

}  // namespace brm::call_control
