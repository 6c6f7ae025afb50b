// The mutexes of the stack. sem_timer may be held while others are taken, and sem_server_init while the
// entities initialise; every other one is held alone.
#pragma once

#include <cstdint>

namespace brm {

enum StackMutex : uint8_t {
  sem_server_init,  // registration, and the adapter's queue of restart requests
  sem_msg_cache,
  sem_buffer_cache,
  sem_timer_cache,
  sem_timer,  // the wheel
  sem_ipc,    // the FIFOs
  sem_mem,    // the partitions
  stack_mutex_count,
};

// A refusal by the kernel is reported, and the caller goes on.
void os_create_sem(StackMutex id);
void lock_resource(StackMutex id);
void unlock_resource(StackMutex id);

class [[nodiscard]] Guard {
 public:
  explicit Guard(StackMutex id) : id_(id) { lock_resource(id_); }
  ~Guard() { unlock_resource(id_); }

  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  StackMutex id_;
};

}  // namespace brm
