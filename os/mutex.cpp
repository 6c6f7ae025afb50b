/*
 * Maps one shared-memory block of ten mutexes and points rt_mutex at it, which is the array that
 * Lock indexes.
 */
#include "os/mutex.h"

namespace os {

RtMutex* rt_mutex = nullptr;

namespace {

constexpr const char* block_name = "/qp5300/sys/shm/rt_mutex";
constexpr size_t mutex_count = 10;
constexpr size_t block_size = mutex_count * sizeof(RtMutex);
// Ten mutexes of 40 bytes each. Every module that attaches maps this same size, so a change of
// layout affects them all.
static_assert(block_size == 400);

int mutex_fd = -1;
void* mutex_addr = nullptr;

int map_block(int fd) {
  mutex_fd = fd;
  mutex_addr = fd < 0 ? nullptr : rtl_mmap(fd, block_size);
  if (mutex_addr == nullptr) {
    rtl_perror("shm_open()");
    return -1;
  }
  rt_mutex = static_cast<RtMutex*>(mutex_addr);
  return 0;
}

}  // namespace

int os_init_rt_mutex() { return map_block(rtl_shm_open(block_name)); }

int os_init_rt_mutex_bri() {
  if (map_block(rtl_shm_create(block_name, 0600, block_size)) < 0) return -1;
  for (RtMutex& mutex : std::span(rt_mutex, mutex_count)) {
    if (rtl_mutex_init(mutex) < 0) rtl_perror("rtl_pthread_mutex_init");
  }
  return 0;
}

int os_destory_rt_mutex() {
  // Null means that nothing was mapped or that the block is already removed, so a repeated call
  // does nothing.
  if (rt_mutex == nullptr) return 0;
  for (RtMutex& mutex : std::span(rt_mutex, mutex_count)) rtl_mutex_destroy(mutex);
  rtl_munmap(mutex_addr, block_size);
  rtl_close(mutex_fd);
  rtl_unlink(block_name);
  rt_mutex = nullptr;
  return 0;
}

}  // namespace os
