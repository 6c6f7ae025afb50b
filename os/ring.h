#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace os {

// A queue of at most Slots - 1 entries. One producer and one consumer need no lock, because each moves
// only its own index and an entry is published only when it is complete.
template <class Entry, size_t Slots>
class Ring {
 public:
  static constexpr size_t capacity = Slots - 1;

  bool empty() const { return read_ == write_; }
  bool full() const { return next(write_) == read_; }
  size_t size() const { return (write_ + Slots - read_) % Slots; }
  size_t room() const { return capacity - size(); }

  // For trace lines.
  unsigned read_index() const { return read_; }
  unsigned write_index() const { return write_; }

  // A full ring refuses the new entry and keeps the old ones.
  bool push(const Entry& entry) {
    if (full()) return false;
    slots_[write_] = entry;
    std::atomic_signal_fence(std::memory_order_release);
    write_ = next(write_);
    return true;
  }

  std::optional<Entry> pop() {
    if (empty()) return std::nullopt;
    const Entry entry = peek();
    drop();
    return entry;
  }

  // The entry that is `ahead` places behind the oldest; there must be one.
  const Entry& peek(size_t ahead = 0) const {
    std::atomic_signal_fence(std::memory_order_acquire);
    return slots_[(read_ + ahead) % Slots];
  }

  // Removes the oldest entry; there must be one.
  void drop() {
    std::atomic_signal_fence(std::memory_order_release);
    read_ = next(read_);
  }

  void clear() { read_ = write_; }

 private:
  static_assert(Slots >= 2 && Slots <= UINT16_MAX);
  static uint16_t next(uint16_t index) { return (index + 1U) % Slots; }

  volatile uint16_t read_ = 0;
  volatile uint16_t write_ = 0;
  std::array<Entry, Slots> slots_{};
};

}  // namespace os
