// Lets a measurement watch the modules at work. An ordinary run has no probe.
#pragma once

#include "sim/kernel/thread.h"

namespace sim {

class Probe {
 public:
  virtual ~Probe() = default;

  // The host's processor turns to a thread's own code, or away from it.
  virtual void enters(const RtThread& /*thread*/) {}
  virtual void leaves(const RtThread& /*thread*/) {}

  virtual void sleeps(const RtThread& /*thread*/, Nanoseconds /*wake_up*/) {}
  virtual void allocates(size_t /*size*/) {}
};

inline Probe* probe = nullptr;

// Marks what the cabinet does in a thread's call, such as tracing a record, as not that thread's own work.
class CabinetWork {
 public:
  CabinetWork() {
    if (probe) probe->leaves(kernel::current());
  }
  ~CabinetWork() {
    if (probe) probe->enters(kernel::current());
  }
};

}  // namespace sim
