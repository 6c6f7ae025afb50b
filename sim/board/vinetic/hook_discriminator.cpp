/*
 * Sorts loop changes by how long they last. A change away from the confirmed hook state must hold
 * for its set time before confirm accepts it, while a break that closes sooner goes to end_break
 * as a possible pulse or flash. One timer serves both the hook and the digit waits, so each change
 * of the loop cancels whichever is running.
 */
#include "sim/board/vinetic/hook_discriminator.h"

namespace sim::vinetic {
namespace {

constexpr Nanoseconds digit_pause = milliseconds(150);
constexpr unsigned pulses_of_zero = 10;

}  // namespace

void HookDiscriminator::start(const Times& times, bool closed) {
  times_ = times;
  sense(closed);
}

void HookDiscriminator::stop() {
  timer_.stop();
  times_.reset();
  off_hook_ = false;
}

void HookDiscriminator::sense(bool closed) {
  if (!running()) return;
  timer_.stop();
  if (closed != off_hook_) {
    opened_at_ = now();
    timer_.start(closed ? times_->off_hook : times_->on_hook, [this, closed] { confirm(closed); });
  } else if (closed) {
    end_break(now() - opened_at_);
  }
}

void HookDiscriminator::confirm(bool lifted) {
  off_hook_ = lifted;
  pulses_ = 0;
  report_(lifted ? off_hook : on_hook);
}

void HookDiscriminator::end_break(Nanoseconds length) {
  if (length >= times_->shortest_pulse && length <= times_->longest_pulse) {
    ++pulses_;
  } else if (length > times_->shortest_flash && length < times_->longest_flash) {
    report_(flash);
  }
  if (pulses_ > 0) timer_.start(digit_pause, [this] { end_digit(); });
}

void HookDiscriminator::end_digit() {
  const unsigned pulses = std::exchange(pulses_, 0);
  // Ten pulses report 0, since 10 % 10 is 0, and a longer train reports nothing.
  if (pulses <= pulses_of_zero) report_(pulses % pulses_of_zero);
}

}  // namespace sim::vinetic
