// Every message of call control leaves through these. One for which the pools have no room is dropped.
#pragma once

#include "brm_v/appl/cc/call/user_primitive.h"

namespace brm::call_control {

// False when nothing was sent; the caller then leaves the call as it is.
bool cc_snd_to_ns(Job& job, NsCode code, const NsFields& fields = {});

void cc_snd_to_user(const Job& job, AcuCode code, const UserPrimitive& primitive);

// Returns the message in hand, with whatever has been written into it, under another code.
void cc_retransmit_to_user(Job& job, uint8_t code);

void cc_snd_to_mph(const cc_na_rec& access, MphCode code, os::ConstBytes data);

// The first byte of ACU_ERR_IN, unless it passes on a letter of the network's.
namespace acu_error {
constexpr uint8_t bad_element = 'b', not_built = 'j', congested = 'm';
}

void cc_snd_acu_err_in(const Job& job, uint8_t error, uint8_t diagnostic);

// An ACU_CLEAR_CO that says no more than this.
void send_bare_clear(const Job& job, ClearKind kind, Cause cause);

}  // namespace brm::call_control
