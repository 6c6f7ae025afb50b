// Supplementary services: hold, retrieve and their kin, diversion, and components that only pass through.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

// Takes ACU_FACILITY_RQ. False when it has no components, and so asks something of the state machine.
bool pass_facility_on(Job& job);

void indicate_facility(Job& job);
void confirm_facility(Job& job);

void request_facility(Job& job);
void take_facility_result(Job& job);
void take_late_facility_result(Job& job);

// Serves an event of the state that the call waits in, as that state would, and waits on unless the event
// moves the call on.
void serve_while_waiting(Job& job, Handler handle);

// On the network side, where the terminal asks and the user decides.
void indicate_hold_or_retrieve(Job& job);
void answer_hold_or_retrieve(Job& job);

// Some networks hold and retrieve on a keypad sequence, and answer with a display. Others never answer, so
// the wait for it is bounded; a display that comes later still takes effect.
void note_keypad_request(Job& job, os::ConstBytes keypad);
void note_display_answer(Job& job, os::ConstBytes display);
void end_display_wait(const stack_msg& expiry);

void register_diversion(Job& job);
void confirm_diversion(Job& job);

// The diversion that call control keeps itself, and components for the network outside any call.
void serve_facility_without_call(Job& job);

// Ends the wait for the pending facility: a refusal if there is a cause.
void cc_build_and_snd_acu_facility_co(Job& job, Cause cause, uint8_t channel);

// Returns the request in hand as refused.
void cc_snd_acu_facility_co_reject(Job& job);

}  // namespace brm::call_control
