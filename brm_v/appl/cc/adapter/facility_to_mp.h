// What the MP learns of the facility components of a primitive: entries inside the primitive's own
// message, and facility messages that leave before it.
#pragma once

#include <optional>

#include "brm_v/appl/cc/adapter/components.h"
#include "brm_v/appl/init/message.h"

namespace brm {

struct EntryList {
  uint8_t count = 0;
  size_t size = 0;  // with the gap in front of the entries
};

// Both write, at `at`, a byte that counts the gap up to the next multiple of 4, and then the entries.
// A primitive without extensions gets no gap either. Nothing means that the primitive must be dropped.
std::optional<EntryList> get_acu_ext_ets_info(FieldReader primitive, FieldWriter& frame, size_t at);
std::optional<EntryList> get_acu_ext_ets_aoc_info(FieldReader primitive, FieldWriter& frame, size_t at);

void send_facility_components(const stack_msg& primitive);

}  // namespace brm
