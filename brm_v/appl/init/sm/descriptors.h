// The configuration records in the order in which a walk sends them.
#pragma once

#include <array>
#include <span>

#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/message.h"

namespace brm {

// A field of a record that an update parameter overrides.
struct ConfigUpdate {
  uint16_t id;
  uint16_t offset;
  uint8_t length;
};

struct sm_config_entry {
  Entity entity = Entity::nil;
  uint8_t index = 0;  // the access; for the adapter the module
  os::ConstBytes record;
  bool wait = true;  // for the confirmation, before the walk goes on
  std::span<const ConfigUpdate> updates;
};

// The adapter comes first, because its handshake with the MP rewrites the records behind it.
inline constexpr auto p_config = [] {
  std::array<sm_config_entry, module_count + 4 * access_count> table{};
  size_t count = 0;
  const auto add = [&](Entity entity, const auto& records) {
    static_assert(sizeof records[0] <= stack_buffer_rec::capacity);
    for (size_t index = 0; index < records.size(); ++index) {
      table[count++] = {entity, static_cast<uint8_t>(index), records[index]};
    }
  };
  add(Entity::appli, ram_appli_config_data);
  add(Entity::mdl, ram_dl_config_data);
  add(Entity::mph, ram_ph_d_config_data);
  add(Entity::mns, ram_ns_config_data);
  add(Entity::cc, ram_cc_config_data);
  table.back().wait = false;
  return table;
}();

}  // namespace brm
