// Scoped locking, and the block of mutexes that the modules of the board share.
#pragma once

#include <cstdint>

#include "platform/rtos.h"

namespace os {

enum class SharedMutex : uint8_t {
  md_registers = 0,
  pral_registers = 2,
  bus_bridge = 4,  // slot bus, switching device and the line chips' SPI cycles
  station_codecs = 5,
  station_modules = 6,
  trunk_codecs = 7,
};

extern RtMutex* rt_mutex;

// Attaches the block, which must exist before the module loads. 0, or -1 after printing why.
int os_init_rt_mutex();

// For the component that owns the block: create it with its mutexes, and remove it again.
int os_init_rt_mutex_bri();
int os_destory_rt_mutex();

class [[nodiscard]] Lock {
 public:
  explicit Lock(RtMutex& mutex) : mutex_(mutex) { rtl_mutex_lock(mutex_); }
  explicit Lock(SharedMutex which) : Lock(rt_mutex[static_cast<uint8_t>(which)]) {}
  ~Lock() { rtl_mutex_unlock(mutex_); }

  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  RtMutex& mutex_;
};

}  // namespace os
