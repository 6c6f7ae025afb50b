#include "brm_v/appl/init/timer.h"

#include <algorithm>

#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/pools.h"
#include "brm_v/appl/init/server.h"
#include "platform/rtos.h"

namespace brm {
namespace {

constexpr Nanoseconds tick = milliseconds(timer_tick_ms);
constexpr size_t expiry_size = 12;

// All under sem_timer.
std::array<timer_cell_rec*, timer_wheel_slots> slots{};
uint16_t hand = 0;
uint32_t timer_clock = 0;

void link(timer_cell_rec& cell, uint32_t least_distance) {
  // A far cell is looked at a little early, so that it is never late.
  uint32_t distance = cell.due - timer_clock;
  if (distance > 4) distance = distance * 95 / 100;
  distance = std::max(distance, least_distance);

  cell.slot = distance < timer_wheel_slots ? (hand + distance) % timer_wheel_slots : hand;
  cell.previous = nullptr;
  cell.next = std::exchange(slots[cell.slot], &cell);
  if (cell.next != nullptr) cell.next->previous = &cell;
}

void mark_idle(timer_cell_rec& cell) {
  cell.next = cell.previous = nullptr;
  cell.slot = timer_cell_rec::idle;
}

void unlink(timer_cell_rec& cell) {
  if (cell.slot == timer_cell_rec::idle) return;
  if (cell.next != nullptr) cell.next->previous = cell.previous;
  (cell.previous != nullptr ? cell.previous->next : slots[cell.slot]) = cell.next;
  mark_idle(cell);
}

// A start falls anywhere inside a tick, so only the second one from now is a whole tick away.
void timer_insert(timer_cell_rec& cell, uint32_t ms) {
  cell.due = timer_clock + ms / timer_tick_ms;
  link(cell, 2);
}

void expire(timer_cell_rec& cell) {
  if (cell.periodic_function != nullptr) {
    cell.periodic_function(cell.argument);
    timer_insert(cell, cell.period_ms);
    return;
  }
  Msg expiry = prepare_data_to_send(cell.expiry, expiry_size);
  if (!expiry) {
    // A burst that empties the pool passes, but an expiry that it cost would stop its owner for good.
    cell.due = timer_clock + 1;
    link(cell, 1);
    return;
  }
  mark_idle(cell);
  os::put_le16(expiry->data(), 0, cell.serial);
  os_send_message(std::move(expiry));
}

void turn_wheel() {
  const Guard guard(sem_timer);
  ++timer_clock;
  hand = (hand + 1) % timer_wheel_slots;
  for (timer_cell_rec* rest = std::exchange(slots[hand], nullptr); rest != nullptr;) {
    timer_cell_rec& cell = *std::exchange(rest, rest->next);
    if (static_cast<int32_t>(cell.due - timer_clock) <= 0) {
      expire(cell);
    } else {
      link(cell, 1);
    }
  }
}

}  // namespace

bool timer_wheel_init() {
  slots = {};
  hand = 0;
  timer_clock = system_time();
  return !mem_alloc(timer_wheel_slots * sizeof(uint32_t), "services_init", 3169).empty();
}

void timer_process(void* /*unused*/) {
  for (Nanoseconds wake_up = rtl_clock() + tick; rtl_sleep_until(wake_up); wake_up += tick) turn_wheel();
}

timer_cell_rec* timer_alloc(Entity owner, uint8_t nai, uint8_t sapi, uint8_t conn_id) {
  timer_cell_rec* const cell = alloc_timer_cell();
  if (cell != nullptr) cell->expiry = {Entity::timer, owner, nai, sapi, conn_id};
  return cell;
}

void timer_free(timer_cell_rec* cell) {
  timer_stop(cell);
  free_timer_cell(cell);
}

void timer_start(timer_cell_rec* cell, uint32_t ms, uint8_t serial, uint8_t event) {
  if (cell == nullptr) return;
  const Guard guard(sem_timer);
  unlink(*cell);
  cell->periodic_function = nullptr;
  cell->serial = serial;
  cell->expiry.code = event;
  timer_insert(*cell, ms);
}

void periodic_timer_start(timer_cell_rec* cell, uint32_t period_ms, void (*function)(void*), void* argument) {
  if (cell == nullptr) return;
  const Guard guard(sem_timer);
  unlink(*cell);
  cell->periodic_function = function;
  cell->argument = argument;
  cell->period_ms = period_ms;
  timer_insert(*cell, period_ms);
}

void timer_stop(timer_cell_rec* cell) {
  if (cell == nullptr) return;
  const Guard guard(sem_timer);
  unlink(*cell);
}

bool EntityTimer::allocate(Entity owner, uint8_t nai, uint8_t sapi, uint8_t conn_id) {
  release();
  cell_ = timer_alloc(owner, nai, sapi, conn_id);
  return cell_ != nullptr;
}

void EntityTimer::release() {
  timer_free(std::exchange(cell_, nullptr));
  running_ = false;
}

void EntityTimer::start(uint32_t ms, uint8_t event) {
  timer_start(cell_, ms, ++serial_, event);
  running_ = cell_ != nullptr;
}

void EntityTimer::stop() {
  timer_stop(cell_);
  running_ = false;
}

bool EntityTimer::accept(const stack_msg& expiry) {
  if (!running_ || expiry.size() != expiry_size || os::get_le16(expiry.data(), 0) != serial_) return false;
  stop();
  return true;
}

uint32_t system_time() { return rtl_clock() / tick; }

void timer_delay(uint32_t ticks) { rtl_sleep(ticks * tick); }

void task_delay(uint32_t whole_seconds) { rtl_sleep(seconds(whole_seconds)); }

}  // namespace brm
