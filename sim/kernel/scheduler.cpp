/*
 * Runs the threads one at a time, each on its fiber, and moves virtual time. In each round
 * run_until() fires the due events, sets the horizon to the next event or the deadline, and has
 * choose_thread() wake the due sleepers and pick a ready thread. run() then spends that thread's
 * outstanding work and resumes it; it comes back through yield(), its state telling what it waits
 * for. With no thread ready, time jumps to the horizon. A panic or a pause ends the loop.
 */
#include "sim/kernel/scheduler.h"

#include <algorithm>
#include <deque>

#include "sim/kernel/faults.h"
#include "sim/kernel/probe.h"
#include "sim/kernel/thread.h"
#include "sim/kernel/trace.h"

namespace sim {
namespace {

using State = RtThread::State;

// Lets a cancelled thread that keeps sleeping be found out instead of freezing the clock.
constexpr Nanoseconds cancelled_sleep = microseconds(10);

// Stands for the code outside all fibers, so that running is never null. Its number is 0; spawned
// threads count from 1.
RtThread program{.name = "program"};
// A deque does not move its elements as it grows at the end, so pointers to threads stay valid.
// Finished threads remain here, which keeps number - 1 a valid index.
std::deque<RtThread> all_threads;
std::vector<RtThread*> live;
RtThread* running = &program;
uint64_t ready_serial = 0;
bool paused = false;
std::string panic_text;

bool in_thread() { return running != &program; }

void make_ready(RtThread& thread) {
  thread.state = State::ready;
  thread.ready_since = ++ready_serial;
  thread.awaited = nullptr;
}

void yield() {
  // Lives across the suspension, so a probe sees the thread leave before it and enter again after
  // it.
  const CabinetWork work;
  running->fiber->suspend();
}

void yield_to(const RtThread& other) {
  if (in_thread() && other.priority > running->priority) yield();
}

void give_up_cpu(State state) {
  if (!in_thread()) return panic("only a thread can block");
  running->state = state;
  yield();
}

[[noreturn]] void thread_entry() {
  if (probe) probe->enters(*running);
  running->body();
  kernel::flush_console(*running);
  // Wakes those who join this thread. None of them runs before the state below is set, so they
  // find it finished.
  kernel::wake(running);
  while (true) give_up_cpu(State::finished);
}

bool precedes(const RtThread& a, const RtThread& b) {
  // At equal priority the thread that has been ready longer goes first. One that yields while
  // ready keeps its serial, and so its place.
  return a.priority != b.priority ? a.priority > b.priority : a.ready_since < b.ready_since;
}

// Wakes the sleepers that are due, and brings the horizon down to the first that is not.
RtThread* choose_thread() {
  RtThread* chosen = nullptr;
  for (RtThread* thread : live) {
    if (thread->state == State::sleeping) {
      if (thread->wake_up > now()) {
        clock::horizon = std::min(clock::horizon, thread->wake_up);
        continue;
      }
      make_ready(*thread);
    }
    if (thread->state == State::ready && (!chosen || precedes(*thread, *chosen))) chosen = thread;
  }
  return chosen;
}

void run(RtThread& thread) {
  // With 5 us of work left and the horizon 3 us away, time moves by 3 us, 2 us remain and the
  // fiber is not resumed.
  const Nanoseconds step = std::min(thread.work_left, clock::horizon - now());
  clock::time += step;
  thread.work_left -= step;
  // At the horizon events and sleepers come first, even if the work is just done.
  if (now() == clock::horizon) return;

  running = &thread;
  thread.fiber->resume();
  running = &program;
  if (thread.state == State::finished) {
    std::erase(live, &thread);
    // A fiber cannot free the stack it runs on, so this happens after control has left it for
    // good.
    thread.fiber.reset();
  }
}

}  // namespace

void run_until(Nanoseconds deadline) {
  paused = false;
  while (panic_text.empty()) {
    clock::fire_due_events();
    if (paused || now() >= deadline) break;
    clock::horizon = std::min(deadline, clock::next_event());
    if (RtThread* thread = choose_thread()) {
      run(*thread);
    } else {
      clock::time = clock::horizon;
    }
  }
  clock::horizon = now();
}

void pause() {
  paused = true;
  clock::horizon = now();
}

void panic(const char* format, ...) {
  va_list values;
  va_start(values, format);
  // Keeps the first message. A thread does not get past the loop below, because run_until() stops
  // resuming threads; outside a thread the call returns.
  if (panic_text.empty()) panic_text = vformat(format, values);
  va_end(values);
  while (in_thread()) yield();
}

// Unlike panic(), this returns to a calling thread, which goes on until it next yields.
void stop(const std::string& message) {
  if (panic_text.empty()) panic_text = message;
  pause();
}

const std::string& panic_message() { return panic_text; }

void spend_interruptibly(Nanoseconds duration) {
  if (!in_thread()) return run_until(now() + duration);
  // The thread stays ready while its work is pending, so one of higher priority can cut in at each
  // horizon.
  running->work_left = duration;
  yield();
}

const char* running_thread() { return running->name.c_str(); }

RtThread& kernel::spawn(std::string name, std::string module, int priority, Action body) {
  RtThread& thread = all_threads.emplace_back();
  thread.number = all_threads.size();
  thread.name = std::move(name);
  thread.module = std::move(module);
  thread.priority = priority;
  thread.body = std::move(body);
  thread.fiber = std::make_unique<Fiber>(thread_entry);
  make_ready(thread);
  live.push_back(&thread);
  return thread;
}

RtThread& kernel::current() { return *running; }
RtThread& kernel::thread(uint32_t number) { return number == 0 ? program : all_threads.at(number - 1); }
const std::vector<RtThread*>& kernel::live_threads() { return live; }

// A wake() that finds nobody waiting is not remembered, so callers test their condition first and
// again afterwards.
void kernel::await(const void* token) {
  running->awaited = token;
  give_up_cpu(State::blocked);
}

void kernel::wake(const void* token) {
  for (RtThread* thread : live) {
    if (thread->state != State::blocked || thread->awaited != token) continue;
    make_ready(*thread);
    // Sends the running thread back to the scheduler when it next spends time.
    clock::horizon = now();
  }
}

}  // namespace sim

using sim::running;

bool rtl_sleep_until(Nanoseconds wake_up) {
  if (running->priority == sim::kernel::interrupt_priority) sim::panic("an interrupt handler sleeps");
  sim::kernel::flush_console(*running);
  if (sim::probe) sim::probe->sleeps(*running, wake_up);
  if (!sim::in_thread()) {
    sim::run_until(wake_up);
  } else if (running->cancelled) {
    sim::spend(sim::cancelled_sleep);
  } else {
    running->wake_up = wake_up;
    sim::give_up_cpu(RtThread::State::sleeping);
  }
  return !running->cancelled;
}

void rtl_delay(Nanoseconds duration) { sim::spend(duration); }

int rtl_thread_set_priority(RtThreadAttributes& attributes, int priority) {
  const bool valid = priority >= rtl_default_priority && priority <= rtl_highest_priority;
  if (!valid || sim::is_failing("priority", attributes.name)) return sim::kernel::refuse(RtError::invalid);
  attributes.priority = priority;
  return 0;
}

RtThread* rtl_thread_create(const RtThreadAttributes& attributes, RtThreadBody body, void* argument) {
  if (sim::is_failing("thread", attributes.name)) {
    sim::kernel::refuse(RtError::no_memory);
    return nullptr;
  }
  RtThread& thread =
      sim::kernel::spawn(attributes.name, running->module, attributes.priority, [=] { body(argument); });
  // A new thread of higher priority runs before its creator has the returned pointer.
  sim::yield_to(thread);
  return &thread;
}

void rtl_thread_cancel(RtThread* thread) {
  thread->cancelled = true;
  // Only a sleep is cut short. A thread blocked in await() stays blocked and can notice the flag
  // later.
  if (thread->state != RtThread::State::sleeping) return;
  sim::make_ready(*thread);
  sim::yield_to(*thread);
}

bool rtl_cancelled() { return running->cancelled; }

void rtl_thread_join(RtThread* thread) {
  while (thread->state != RtThread::State::finished) sim::kernel::await(thread);
}
