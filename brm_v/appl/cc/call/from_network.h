// Readers of the network primitive in hand.
#pragma once

#include "brm_v/appl/cc/call/job.h"

namespace brm::call_control {

Cause cc_read_cause_from_ns(const Job& job);

// A terminal may dial with the keypad element instead of the called number.
os::ConstBytes read_dialled_digits(const Job& job);

// The first two include the subaddress.
Party cc_read_called_nb_from_ns(const Job& job);
Party cc_read_calling_nb_from_ns(const Job& job);
Party cc_read_conn_nb_from_ns(const Job& job);

// Nothing unless the call allows user-to-user information.
std::optional<UserToUser> cc_read_uui_from_ns(const Job& job);

os::ConstBytes cc_read_keypad_from_ns(const Job& job);  // with its terminator
os::ConstBytes cc_read_date_time_from_ns(const Job& job);
std::optional<Charging> cc_read_charging_info_from_ns(const Job& job);
std::optional<LowLayer> cc_read_ext_llc_from_ns(const Job& job);
std::optional<Components> cc_read_ext_facility_from_ns(const Job& job);

// Also slows the call to 56 kbit/s when it leaves the ISDN.
std::optional<Progress> cc_read_progress_ind_from_ns(const Job& job);
bool limits_rate(const cc_na_rec& access, std::optional<Progress> progress);

// These fill the job's displays and its channels.
void cc_read_display_from_ns(Job& job);
void cc_read_chan_id_from_ns(Job& job);

}  // namespace brm::call_control
