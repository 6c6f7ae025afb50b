// The ETSI variant (Euro-ISDN).
#pragma once

#include "brm_v/appl/cc/call/variant.h"

namespace brm::call_control {

extern const Variant ets_variant;

OfferedService ets_net_checking_service(const NsReader& set_up);
bool ets_cc_build_to_ns(const Job& job, const NsFields& fields, stack_msg& msg);

// Q.931 values.
namespace capability {
constexpr uint8_t speech = 0, digital = 8, audio = 16, digital_with_tones = 17, video = 24;
}
namespace transfer_rate {
constexpr uint8_t k64 = 16, k128 = 17, k384 = 19, k1536 = 21, k1920 = 23;
}
namespace protocol {
constexpr uint8_t v110 = 1, a_law = 3, h221 = 5, non_standard = 7, v120 = 8, x31 = 9;  // layer 1
constexpr uint8_t x25 = 6;                                                             // layers 2 and 3
}  // namespace protocol
namespace teleservice {
constexpr uint8_t telephony = 0x01, fax_group_3 = 0x04, fax_group_4 = 0x21, mixed_mode = 0x24;
constexpr uint8_t teletex = 0x31, videotex = 0x32, osi = 0x41;
}  // namespace teleservice

}  // namespace brm::call_control
