// The B channels of an access: which call has which, and what the physical layer is told about them.
// A channel with only held calls on it counts as free.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

// The network side searches upward and the user side downward, so that they seldom pick the same.
std::optional<uint8_t> cc_find_single_free_b_chan(cc_na_rec& access);

// Chooses and reserves as many channels as the job asks for, or as the call needs. All or none.
bool cc_find_free_b_chan(Job& job);

// Reserves the job's channels for its call. The access must have every one of them.
void cc_alloc_chan_list(Job& job);

void cc_copy_call_chan_in_int_array(Job& job);

enum class UserList : uint8_t { taken, invalid, none_usable };
UserList cc_read_chani_list_from_acu(Job& job, size_t at);

// For the list in an answer to an incoming call. False when it is refused, and the user has been told.
bool cc_process_chani_list_from_acu(Job& job, size_t at);

// Takes the channel that the network names, if any. False when that ends the call.
bool cc_alloc_b_chan_if_allowed(Job& job);

// Switches the call's channels off and frees them, unless other calls stay there.
void cc_reset_call_b_chan(cc_na_rec& access, cc_call_rec& call);

// Holds a call that has a channel and is not held yet.
void cc_call_hold_set(cc_na_rec& access, cc_call_rec& call);

// Makes the call the active one of its channel, and holds the one that was.
void make_active(cc_na_rec& access, cc_call_rec& call);

// Nothing is sent when the first channel has been given this code already.
void cc_b_switch(cc_na_rec& access, os::ConstBytes channels, uint8_t code);

// These do what the call's profile asks for: the path alone, or the path and its start.
void switch_path(cc_na_rec& access, const cc_call_rec& call);
void switch_and_start(cc_na_rec& access, const cc_call_rec& call);

// Frees the record and whatever it holds.
void cc_call_clear(cc_na_rec& access, cc_call_rec& call);
inline void cc_call_clear(const Job& job) { cc_call_clear(*job.access, *job.call); }

}  // namespace brm::call_control
