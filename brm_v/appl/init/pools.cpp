#include "brm_v/appl/init/pools.h"

#include <new>

#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/trace.h"
#include "platform/rtos.h"

namespace brm {
namespace {

// The pool's mutex is never held while the partition is used or congestion is reported.
template <class Record>
class Pool {
 public:
  constexpr Pool(Partition partition, StackMutex mutex) : partition_(partition), mutex_(mutex) {}

  const PoolConfig& config() const { return config_; }
  uint16_t taken() const { return taken_; }

  void configure(const PoolConfig& config) {
    config_ = config;
    cache_ = nullptr;
    cached_ = 0;
  }

  Record* take() {
    void* block = pop_cache();
    if (block == nullptr) block = OsGblock(partition_);
    if (block == nullptr) return nullptr;
    const Guard guard(mutex_);
    ++taken_;
    return new (block) Record{};
  }

  // False if more came back than were taken.
  bool give_back(Record* record) {
    bool counted = false;
    {
      const Guard guard(mutex_);
      counted = taken_ > 0;
      if (counted) --taken_;
      if (cached_ < config_.cache_size) {
        record->next = std::exchange(cache_, record);
        ++cached_;
        return counted;
      }
    }
    mem_free(record, partition_);
    return counted;
  }

  void empty_cache() {
    while (Record* const record = pop_cache()) mem_free(record, partition_);
  }

  // Reports the crossing of a mark.
  void watch(Congestible& state) {
    bool crossed = false;
    bool congested = false;
    {
      const Guard guard(mutex_);
      const int left = config_.count - taken_;
      congested = state.congested ? left < config_.high_mark : left <= config_.low_mark;
      crossed = state.change_to(congested);
    }
    if (crossed) congested ? test_and_set_congestion(Side::task) : test_and_reset_congestion(Side::task);
  }

 private:
  Record* pop_cache() {
    const Guard guard(mutex_);
    if (cache_ == nullptr) return nullptr;
    --cached_;
    return std::exchange(cache_, cache_->next);
  }

  Partition partition_;
  StackMutex mutex_;
  PoolConfig config_{};
  uint16_t taken_ = 0;
  uint16_t cached_ = 0;
  Record* cache_ = nullptr;
};

constinit Pool<stack_msg> messages{Partition::messages, sem_msg_cache};
constinit Pool<stack_buffer_rec> buffers{Partition::buffers, sem_buffer_cache};
constinit Pool<timer_cell_rec> timer_cells{Partition::timer_cells, sem_timer_cache};

uint16_t timer_precision_ms = 0;
uint8_t na_nb = 0;

void trap_if(bool wrong, unsigned cause, int place) {
  if (wrong) print_trap(cause, "services_init", place);
}

void check_marks(const PoolConfig& pool, int missing_place, int disorder_place) {
  const bool missing = pool.high_mark == 0;
  trap_if(missing || pool.high_mark > pool.count || pool.high_mark < pool.low_mark, 0x1A,
          missing ? missing_place : disorder_place);
}

void write_pool(os::Bytes out, const PoolConfig& pool) {
  size_t at = 0;
  for (const uint16_t field : {pool.length, pool.count, pool.cache_size, pool.low_mark, pool.high_mark}) {
    os::put_le16(out, at, field);
    at += sizeof field;
  }
}

}  // namespace

Msg alloc_msg(const MsgHeader& header) {
  if (messages.taken() >= messages.config().count) print_trap(9, "alloc_msg", 879);
  Msg msg{messages.take()};
  if (!msg) {
    print_trap(9, "alloc_msg", 903);
    return {};
  }
  rtl_mem_in_use(&*msg, true);
  msg->header() = header;
  messages.watch(congestion.message_pool);
  return msg;
}

void free_msg(stack_msg* msg) {
  if (msg == nullptr) return;
  if (!msg->free_after_use) {
    msg->handed_back = true;
    return;
  }
  free_buffer(std::exchange(msg->buffer, nullptr));
  rtl_mem_in_use(msg, false);
  if (!messages.give_back(msg)) print_trap(16, "free_msg", 761);
  messages.watch(congestion.message_pool);
}

Buffer alloc_buffer() {
  if (buffers.taken() >= buffers.config().count) print_trap(8, "alloc_buffer", 1211);
  Buffer buffer{buffers.take()};
  if (!buffer) {
    print_trap(8, "alloc_buffer", 1236);
    return {};
  }
  rtl_mem_in_use(&*buffer, true);
  buffers.watch(congestion.buffer_pool);
  return buffer;
}

void free_buffer(stack_buffer_rec* chain) {
  while (chain != nullptr) {
    if (chain->use_count > 1) {
      --chain->use_count;  // the rest of the chain belongs to its other users
      return;
    }
    stack_buffer_rec* const buffer = std::exchange(chain, chain->next);
    rtl_mem_in_use(buffer, false);
    if (!buffers.give_back(buffer)) print_trap(17, "free_buffer", 1143);
    buffers.watch(congestion.buffer_pool);
  }
}

timer_cell_rec* alloc_timer_cell() {
  const uint16_t limit = timer_cells.config().count;
  if (timer_cells.taken() >= limit) {
    rtl_printf("[ISDN-APPL] Too many timer cell cnt (%02x) cell_nb (%02x)\n", timer_cells.taken() + 1, limit);
    return nullptr;
  }
  timer_cell_rec* const cell = timer_cells.take();
  if (cell == nullptr) rtl_printf("[ISDN-APPL] Timer_alloc Mem_alloc fail\n");
  return cell;
}

void free_timer_cell(timer_cell_rec* cell) {
  if (cell != nullptr && !timer_cells.give_back(cell)) print_trap(18, "free_timer_cell", 1788);
}

void free_memory_cache() {
  messages.empty_cache();
  timer_cells.empty_cache();
}

void services_var_init() { messages.configure({}); }

Result services_init(const ServicesConfig& config) {
  if (messages.config().count != 0) {
    rtl_printf("[ISDN-APPL] services_init : message_nb is not 0 \n");
    return Result::failed;
  }
  startup_area_init();

  constexpr uint16_t message_header_length = 36;
  constexpr uint16_t least_inline_capacity = 12;  // a timer expiry
  messages.configure(config.messages);
  rtl_printf("[ISDN-APPL] MESSAGE NB %d \n", config.messages.count);
  trap_if(config.messages.length < message_header_length + least_inline_capacity, 0x24, 3051);
  check_marks(config.messages, 3082, 3077);

  buffers.configure(config.buffers);
  trap_if(config.buffers.cache_size != 0, 0x18, 3110);
  check_marks(config.buffers, 3127, 3122);

  timer_precision_ms = config.timer_precision_ms;
  trap_if(timer_precision_ms < timer_tick_ms, 0x1C, 3146);
  timer_cells.configure(config.timer_cells);
  if (!timer_wheel_init()) {
    rtl_printf("Services_init timer_head mem_alloc failure #3169 \n");
    print_trap(0x1D, "services_init", 3187);
  }

  trap_if(!server_table_init(), 0x20, 3252);
  na_nb = config.na_nb;
  congestion = {};
  return Result::ok;
}

uint16_t read_message_lgth() { return messages.config().length; }
uint16_t read_buffer_lgth() { return buffers.config().length; }
uint8_t read_na_nb() { return na_nb; }

size_t read_i_services(os::Bytes out) {
  std::array<uint8_t, services_record_size> record{};
  os::put_le32(record, 0, startup_area_used());
  os::put_le32(record, 4, startup_area_size - startup_area_used());
  write_pool(os::Bytes(record).subspan(8), messages.config());
  write_pool(os::Bytes(record).subspan(20), buffers.config());
  os::put_le16(record, 30, timer_cells.config().count);
  os::put_le16(record, 32, timer_cells.config().cache_size);
  os::put_le16(record, 34, timer_tick_ms);
  os::put_le16(record, 36, timer_precision_ms);
  os::put_le16(record, 38, timer_wheel_slots);
  record[40] = server_nb;
  record[42] = na_nb;
  record[43] = 1;
  return os::put_bytes(out, 0, record);
}

}  // namespace brm
