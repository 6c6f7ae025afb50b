// What the modules ask of the real-time kernel. There is one CPU; threads run strictly by priority.
// Calls that return int give a negative number on failure and leave the reason in rtl_errno().
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <span>

// Time

using Nanoseconds = int64_t;

constexpr Nanoseconds microseconds(int64_t count) { return count * 1'000; }
constexpr Nanoseconds milliseconds(int64_t count) { return count * 1'000'000; }
constexpr Nanoseconds seconds(int64_t count) { return count * 1'000'000'000; }

Nanoseconds rtl_clock();

// Sleeps are cut short when the thread is cancelled; they then return false.
bool rtl_sleep_until(Nanoseconds wake_up);
inline bool rtl_sleep(Nanoseconds duration) { return rtl_sleep_until(rtl_clock() + duration); }
inline bool rtl_usleep(uint32_t usec) { return rtl_sleep(microseconds(usec)); }

// Spins: only higher threads and interrupts run meanwhile.
void rtl_delay(Nanoseconds duration);

// Threads

struct RtThread;
using RtThreadBody = void (*)(void* argument);

constexpr int rtl_default_priority = 1;
constexpr int rtl_highest_priority = 999'999;

struct RtThreadAttributes {
  const char* name;
  int priority = rtl_default_priority;
};

int rtl_thread_set_priority(RtThreadAttributes& attributes, int priority);

// Gives null when the thread cannot be created.
RtThread* rtl_thread_create(const RtThreadAttributes& attributes, RtThreadBody body, void* argument);

// Cancellation is a request. The thread sees it in rtl_cancelled() and in the result of its sleeps, and
// returns from its body, so that every lock it holds is released on the way out.
void rtl_thread_cancel(RtThread* thread);
bool rtl_cancelled();
void rtl_thread_join(RtThread* thread);

// Blocks a module's main() until the module is removed.
void rtl_main_wait();

// Mutexes are not recursive. One that is all zero is initialised and free.

struct RtMutex {
  uint32_t opaque[10];
};

int rtl_mutex_init(RtMutex& mutex);
int rtl_mutex_destroy(RtMutex& mutex);
int rtl_mutex_lock(RtMutex& mutex);
int rtl_mutex_unlock(RtMutex& mutex);

// Interrupts are level-triggered. A line stays disabled from the entry of its handler until
// rtl_hard_enable_irq(). A handler must not block.

using RtInterruptHandler = void (*)();

int rtl_request_global_irq(unsigned irq, RtInterruptHandler handler);
int rtl_free_global_irq(unsigned irq);
void rtl_hard_enable_irq(unsigned irq);

// FIFOs and devices. Nothing blocks: a read gives one record, or 0 when there is none, and a write is
// whole or fails.

constexpr unsigned rtl_open_nonblocking = 0x80000;
constexpr unsigned rtl_open_read_only = 0x10000;
constexpr unsigned rtl_open_read_write = 0x40000;
constexpr unsigned rtl_fifo_set_size = 1;  // rtl_ioctl request; the argument is the size in bytes

int rtl_mkfifo(const char* path, unsigned mode);
int rtl_unlink(const char* path);
int rtl_open(const char* path, unsigned flags);
int rtl_close(int fd);
int rtl_read(int fd, std::span<uint8_t> buffer);
int rtl_write(int fd, std::span<const uint8_t> record);
int rtl_ioctl(int fd, unsigned request, uint32_t argument);

// Memory. Mappings and allocations give null on failure.

int rtl_shm_open(const char* name);
int rtl_shm_create(const char* name, unsigned mode, size_t size);
void* rtl_mmap(int fd, size_t size);
void rtl_munmap(void* address, size_t size);

void* rtl_alloc_mem(size_t size);
void rtl_free_mem(void* block);

// Tells the kernel's leak check that a pool has handed one of its blocks out, or has got it back.
void rtl_mem_in_use(const void* block, bool in_use);

// Errors

enum class RtError : int {
  none = 0,
  bad_descriptor = 3,
  no_data = 6,
  busy = 10,
  invalid = 15,
  io = 17,
  exists = 20,
  not_found = 23,
  try_again = 27,
  no_memory = 30,
  no_space = 32,
};

RtError rtl_errno();
const char* rtl_strerror(RtError error);

// Console

[[gnu::format(printf, 1, 2)]] void rtl_printf(const char* format, ...);
void rtl_perror(const char* prefix);

// Formats into a buffer, always with a terminator, and gives the number of characters stored.
[[gnu::format(printf, 2, 0)]] size_t rtl_vformat(std::span<char> buffer, const char* format, va_list values);
