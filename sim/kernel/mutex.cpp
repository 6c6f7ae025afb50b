/*
 * Builds mutexes on the scheduler's await() and wake(), using the mutex's address as the token. A
 * thread that finds the mutex locked marks it contended and waits; unlocking readies all waiters,
 * which then compete for it again. Before waiting, the chain of owners is followed, so that a
 * deadlock causes a panic instead of a silent standstill.
 */
#include "sim/kernel/scheduler.h"
#include "sim/kernel/thread.h"

namespace {

using sim::kernel::current;

// The words of an RtMutex.
enum Word { locked, owner, contended };

const RtThread& owner_of(const RtMutex& mutex) { return sim::kernel::thread(mutex.opaque[owner]); }

// Follows the owners and the mutexes that they wait for in turn, looking for the running thread.
bool would_deadlock(const RtMutex& wanted) {
  const RtMutex* mutex = &wanted;
  // The limit ends the search when the chain runs into a ring of other threads that does not
  // include the running one.
  for (size_t hops = 0; hops <= sim::kernel::live_threads().size(); ++hops) {
    const RtThread& holder = owner_of(*mutex);
    // A finished holder can no longer unlock, so waiting for it is just as hopeless.
    if (&holder == &current() || holder.state == RtThread::State::finished) return true;
    // A holder whose wanted mutex has been unlocked meanwhile is about to go on, so the chain ends
    // there.
    if (holder.wanted_mutex == nullptr || !holder.wanted_mutex->opaque[locked]) return false;
    mutex = holder.wanted_mutex;
  }
  return false;
}

}  // namespace

int rtl_mutex_init(RtMutex& mutex) {
  if (mutex.opaque[locked]) {
    sim::panic("%s initialises a mutex that %s holds", current().name.c_str(), owner_of(mutex).name.c_str());
  }
  mutex = {};
  return 0;
}

int rtl_mutex_destroy(RtMutex& mutex) {
  return mutex.opaque[locked] ? sim::kernel::refuse(RtError::busy) : 0;
}

int rtl_mutex_lock(RtMutex& mutex) {
  RtThread& self = current();
  // Outside a thread await() panics and returns at once; the test of the panic message then ends
  // the loop.
  while (mutex.opaque[locked] && sim::panic_message().empty()) {
    const char* holder = owner_of(mutex).name.c_str();
    if (self.priority == sim::kernel::interrupt_priority) {
      sim::panic("an interrupt handler would block on a mutex that %s holds", holder);
    }
    if (would_deadlock(mutex)) sim::panic("deadlock: %s waits for a mutex of %s", self.name.c_str(), holder);
    mutex.opaque[contended] = true;
    self.wanted_mutex = &mutex;
    sim::kernel::await(&mutex);
    self.wanted_mutex = nullptr;
  }
  mutex.opaque[locked] = true;
  mutex.opaque[owner] = self.number;
  return 0;
}

int rtl_mutex_unlock(RtMutex& mutex) {
  if (!mutex.opaque[locked] || mutex.opaque[owner] != current().number) {
    sim::panic("%s unlocks a mutex that it does not hold", current().name.c_str());
  }
  mutex.opaque[locked] = false;
  // Spares an uncontended unlock the search for waiters. Those that lose the race set the mark
  // again.
  if (std::exchange(mutex.opaque[contended], false)) {
    sim::kernel::wake(&mutex);
    sim::spend(0);
  }
  return 0;
}
