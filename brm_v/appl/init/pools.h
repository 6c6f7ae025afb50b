// The pools behind alloc_msg(), alloc_buffer() and timer_alloc(), and the figures that size them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brm_v/appl/init/message.h"
#include "brm_v/appl/init/server.h"
#include "brm_v/appl/init/timer.h"

namespace brm {

// Congestion begins when only `low_mark` of `count` are left, and ends when `high_mark` are left again.
struct PoolConfig {
  uint16_t length;  // of a block, on the board
  uint16_t count;
  uint16_t cache_size;
  uint16_t low_mark = 0;
  uint16_t high_mark = 0;
};

struct ServicesConfig {
  PoolConfig messages;
  PoolConfig buffers;
  PoolConfig timer_cells;
  uint16_t timer_precision_ms;
  uint8_t na_nb;
};

constexpr ServicesConfig i_service{
    .messages = {.length = 66, .count = 300, .cache_size = 300, .low_mark = 10, .high_mark = 18},
    .buffers = {.length = 524, .count = 212, .cache_size = 0, .low_mark = 6, .high_mark = 9},
    .timer_cells = {.length = 28, .count = 900, .cache_size = 900},
    .timer_precision_ms = timer_tick_ms,
    .na_nb = access_count,
};

// A few blocks beyond the nominal count, so that the news of a congestion can still travel.
constexpr size_t message_partition_size = 20400;
constexpr size_t message_block_count = message_partition_size / i_service.messages.length;

// Refuses to run again until services_var_init() has.
Result services_init(const ServicesConfig& config);
void services_var_init();

uint16_t read_message_lgth();
uint16_t read_buffer_lgth();
uint8_t read_na_nb();

// Writes the current figures in their wire form.
constexpr size_t services_record_size = 44;
size_t read_i_services(os::Bytes out);

struct timer_cell_rec {
  static constexpr uint16_t idle = 32767;

  timer_cell_rec* next = nullptr;
  timer_cell_rec* previous = nullptr;
  uint32_t due = 0;
  uint16_t slot = idle;

  MsgHeader expiry;
  uint8_t serial = 0;

  void (*periodic_function)(void*) = nullptr;  // null in a one-shot timer
  void* argument = nullptr;
  uint32_t period_ms = 0;
};

timer_cell_rec* alloc_timer_cell();
void free_timer_cell(timer_cell_rec* cell);

// Empties the caches into their partitions.
void free_memory_cache();

inline int om_segment_into_buffers() { return 0; }
inline int om_reassemble_buffers() { return 0; }

}  // namespace brm
