// What the management entity of each layer owes to system management.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/message.h"

namespace brm {

struct LayerConfig {
  uint8_t nai;
  AccessMode mode;
  os::Bytes record;
  bool again;  // after a module restart
};

struct LayerManagement {
  size_t record_size;
  size_t mode_at;
  bool (*configure)(const LayerConfig& config);  // false refuses the record
  void (*stop)(uint8_t nai);                     // drops all traffic until the next configuration
};

// Carries out and confirms a request to configure, to stop or to reset an access.
void serve_system_management(Msg request, const LayerManagement& layer);

}  // namespace brm
