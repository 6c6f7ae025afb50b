// A module takes seconds to load, far too long for a pass of the main loop, so a thread of its own does it,
// for one module at a time.
#pragma once

#include <atomic>

#include "sp_app/sli_service/duslic/chip.h"

namespace sp::dxt {

// `flag` says whose turn it is, so the block needs no lock.
struct AgentRequest {
  enum class Flag : uint8_t { idle, posted, finished };

  volatile Flag flag = Flag::idle;
  Module module;
  bool succeeded = false;
  bool outdated = false;  // the main loop's own note: the module has been restarted since

  void hand_over(Flag next) {
    std::atomic_signal_fence(std::memory_order_release);
    flag = next;
  }
};

inline constinit AgentRequest DXT_INITIAL_AGENT_REQUEST;

}  // namespace sp::dxt
