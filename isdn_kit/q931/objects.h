// The objects of network signalling come from the start-up area, which is never freed. So an access gets
// them once and keeps them across module restarts, while the number of links in use follows its mode.
#pragma once

#include <cstdint>

#include "os/bytes.h"

namespace brm {

enum class NsBuildResult : uint8_t { built = 2, no_memory = 0x41, conflict = 0x42, bad_access = 0x43 };

// `record` is a whole ns_config_rec; its end point may be corrected. `again` is for a re-configuration.
NsBuildResult ns_build_object(os::Bytes record, bool again);

// How many data-link contexts the access has in use, and whether it serves an end point, 1 to 9.
uint8_t ns_links_in_use(uint8_t nai);
bool ns_serves_end_point(uint8_t nai, uint8_t end_point);

void ns_forget_objects();

}  // namespace brm
