#include "brm_v/appl/init/congestion.h"

#include "brm_v/appl/init/server.h"

namespace brm {

constinit Congestion congestion;

namespace {

template <class Handle, class Record>
class SpareStack {
 public:
  constexpr explicit SpareStack(Congestible& state) : state_(state) {}

  SpareMarks marks{};

  uint16_t count() const { return count_; }

  // False when the marks are out of order.
  bool reset(const SpareMarks& given, const SpareMarks& defaults) {
    for (const auto mark : {&SpareMarks::low, &SpareMarks::middle, &SpareMarks::high,
                            &SpareMarks::congestion_low, &SpareMarks::congestion_high}) {
      marks.*mark = given.*mark != 0 ? given.*mark : defaults.*mark;
    }
    top_ = nullptr;
    count_ = 0;
    state_ = {};
    return marks.congestion_low <= marks.congestion_high && marks.congestion_high <= marks.low &&
           marks.low <= marks.middle && marks.middle <= marks.high;
  }

  Handle take() {
    Handle spare = pop();
    if (spare && count_ <= marks.congestion_low && state_.change_to(true)) {
      test_and_set_congestion(Side::interrupt);
    }
    return spare;
  }

  template <class Allocate>
  void refill(uint16_t level, const Congestible& pool, Allocate allocate) {
    while (count_ < level && !pool.congested) {
      Record* const spare = allocate().release();
      if (spare == nullptr) return;
      spare->next = std::exchange(top_, spare);
      if (++count_ == marks.congestion_high && state_.change_to(false)) {
        test_and_reset_congestion(Side::interrupt);
      }
    }
  }

  void trim() {
    if (count_ <= marks.high) return;
    while (count_ > marks.middle) pop().reset();
  }

 private:
  Handle pop() {
    if (top_ == nullptr) return {};
    --count_;
    Handle spare{top_};
    top_ = std::exchange(spare->next, nullptr);
    return spare;
  }

  Congestible& state_;
  Record* top_ = nullptr;
  uint16_t count_ = 0;
};

constinit SpareStack<Msg, stack_msg> p_it_stack_msg{congestion.spare_messages};
constinit SpareStack<Buffer, stack_buffer_rec> p_it_stack_buffer{congestion.spare_buffers};

constexpr InterruptMarks default_marks{{8, 10, 12, 2, 6}, {6, 8, 10, 2, 5}};

}  // namespace

void test_and_set_congestion(Side side) {
  if (std::exchange(congestion.congestion_flag, true)) return;
  if (congestion.announce_on) send_busy(SM_BUSY_IN, side);
}

void test_and_reset_congestion(Side side) {
  if (congestion.message_pool.congested || congestion.buffer_pool.congested ||
      congestion.spare_messages.congested || congestion.spare_buffers.congested) {
    return;
  }
  congestion.congestion_flag = false;
  if (congestion.announce_off) send_busy(SM_BUSY_END_IN, side);
}

void send_busy(SmCode code, Side side) {
  Msg msg = side == Side::interrupt ? take_spare_msg() : alloc_msg();
  if (!msg) return;
  msg->header() = {
      .from = side == Side::interrupt ? Entity::interrupt : Entity::nil, .to = Entity::sm, .code = code};
  os_send_message(std::move(msg));
}

Result it_init(const InterruptMarks& marks) {
  if (p_it_stack_msg.marks.high != 0) return Result::failed;
  const bool messages_sound = p_it_stack_msg.reset(marks.messages, default_marks.messages);
  const bool buffers_sound = p_it_stack_buffer.reset(marks.buffers, default_marks.buffers);
  return result_of(messages_sound && buffers_sound);
}

void it_var_init() { p_it_stack_msg.marks.high = 0; }

Msg take_spare_msg() { return p_it_stack_msg.take(); }
Buffer take_spare_buffer() { return p_it_stack_buffer.take(); }

void it_stack_msg_mgt() {
  auto& stack = p_it_stack_msg;
  if (stack.count() < stack.marks.low) {
    stack.refill(stack.marks.middle + 1, congestion.message_pool, [] { return alloc_msg(); });
  } else {
    stack.trim();
  }
}

void it_stack_buffer_mgt() {
  auto& stack = p_it_stack_buffer;
  if (stack.count() <= stack.marks.low) {
    stack.refill(stack.marks.middle, congestion.buffer_pool, alloc_buffer);
  } else {
    stack.trim();
  }
}

}  // namespace brm
