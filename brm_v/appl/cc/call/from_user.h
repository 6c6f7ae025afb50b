// Readers of the user primitive in hand. Each takes the offset of its record in that primitive.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

os::ConstBytes read_string(const Job& job, size_t at);
Address read_address(const Job& job, size_t at);

// The information's length follows the protocol byte.
std::optional<UserToUser> read_uui(const Job& job, size_t protocol_at, size_t text_at);
std::optional<UserToUser> read_uui_if_allowed(const Job& job, size_t protocol_at, size_t text_at);

// Empty when the record states a length but has no text.
std::optional<os::ConstBytes> cc_read_display_from_acu(const Job& job, size_t at);

std::optional<Progress> cc_read_progress_ind_from_acu(const Job& job, size_t at);
std::optional<Charging> cc_read_charging_info_from_acu(const Job& job, size_t at);
Extensions cc_read_ext_parms_from_acu(const Job& job);

// Stores it in the call, which may become one of 56 kbit/s by that.
void cc_get_layer_1_info_from_msg(const Job& job, size_t at);

}  // namespace brm::call_control
