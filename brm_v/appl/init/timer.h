// Timers for the entities. An expiry arrives as a message from Entity::timer, with the address that the
// cell was allocated for and the event id as its code.
#pragma once

#include <cstdint>

#include "brm_v/appl/init/message.h"

namespace brm {

constexpr uint32_t timer_tick_ms = 50;

constexpr uint16_t timer_wheel_slots = 100;

struct timer_cell_rec;

// Null when no cell is left. The other calls ignore null, so the owner then runs without that timer.
timer_cell_rec* timer_alloc(Entity owner, uint8_t nai, uint8_t sapi, uint8_t conn_id);
void timer_free(timer_cell_rec* cell);

// Expires at the tick ms / 50 from now, the second at the earliest, or at the first tick after that which
// finds a message free for the expiry. A running timer starts afresh.
void timer_start(timer_cell_rec* cell, uint32_t ms, uint8_t serial, uint8_t event);
void timer_stop(timer_cell_rec* cell);

// `function` runs in the timer thread, with the wheel locked.
void periodic_timer_start(timer_cell_rec* cell, uint32_t period_ms, void (*function)(void*), void* argument);

// A cell with the serial number that tells its expiry from one that was already on its way when the
// timer was stopped or restarted.
class EntityTimer {
 public:
  // Gives up the cell that it had. False when no cell is left.
  bool allocate(Entity owner, uint8_t nai = nil_byte, uint8_t sapi = nil_byte, uint8_t conn_id = nil_byte);
  void release();

  void start(uint32_t ms, uint8_t event);
  void stop();

  // Also while the expiry is on its way.
  bool running() const { return running_; }

  // True, and the timer no longer runs, if `expiry` belongs to the latest start.
  bool accept(const stack_msg& expiry);

 private:
  timer_cell_rec* cell_ = nullptr;
  uint8_t serial_ = 0;
  bool running_ = false;
};

// The real-time clock in ticks.
uint32_t system_time();

// Blocks the calling thread; in the server thread, that is every entity.
void timer_delay(uint32_t ticks);

// Empties the wheel and sets its clock. False when the start-up area has no room for it.
bool timer_wheel_init();

// The body of the thread that turns the wheel.
void timer_process(void* unused);

constexpr uint32_t read_timer_system_tick() { return timer_tick_ms; }
void task_delay(uint32_t whole_seconds);
inline void os_start_timer() {}
inline void os_stop_timer() {}

}  // namespace brm
