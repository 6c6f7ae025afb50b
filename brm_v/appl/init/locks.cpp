#include "brm_v/appl/init/locks.h"

#include "platform/rtos.h"

namespace brm {
namespace {

RtMutex pthread_mutex[stack_mutex_count];

}  // namespace

void os_create_sem(StackMutex id) {
  if (rtl_mutex_init(pthread_mutex[id]) < 0) rtl_perror("os_create_sem :: pthread_mutex_init ");
}

void lock_resource(StackMutex id) {
  if (rtl_mutex_lock(pthread_mutex[id]) < 0) rtl_perror("MutexLockFailed  ");
}

void unlock_resource(StackMutex id) {
  if (rtl_mutex_unlock(pthread_mutex[id]) < 0) rtl_perror("MutexUnLockFailed  ");
}

}  // namespace brm
