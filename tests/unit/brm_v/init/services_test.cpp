/*
 * Tests the pools and their congestion news, the spare blocks, messages that carry data or are
 * lent, the timers and two small helpers. A listener in the place of system management adds the
 * code of each message to `heard`, and news() lets 100 ms pass and takes what has come. In that
 * text 'a' announces congestion and 'b' its end, '-' is a refused expiry, and the other letters
 * are codes that the tests choose.
 */
#include <gmock/gmock.h>

#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/utility.h"
#include "tests/unit/brm_v/stack_test.h"

namespace brm {
namespace {

using testing::HasSubstr;

std::string heard;
Nanoseconds heard_at;
EntityTimer timer;

// An expiry that the timer refuses is heard as '-': it should never have come.
void listen(Msg msg) {
  if (msg->from == Entity::timer && !timer.accept(*msg)) {
    heard += '-';
    return;
  }
  heard += static_cast<char>(msg->code);
  heard_at = rtl_clock();
}

constexpr server_table_entry listener[] = {{Entity::sm, listen, nullptr, true, true}};

class Services : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    start_server(listener);
  }

  // The wait spans two 50 ms ticks and gives the listener its turn. Emptying `heard` makes each
  // answer cover only what came since the last.
  static std::string news() {
    rtl_sleep(milliseconds(100));
    return std::exchange(heard, "");
  }
};

// The news of the congestion takes a message too, which comes back at the server's next pass.
std::vector<Msg> every_message() {
  std::vector<Msg> all;
  for (int round = 0; round < 2; ++round) {
    while (Msg msg = alloc_msg()) all.push_back(std::move(msg));
    // Longer than a tick, so the server has made its pass and the second round can take the
    // message that came back.
    if (round == 0) rtl_sleep(milliseconds(55));
  }
  return all;
}

// Shrinking destroys the handles at the end, which gives their blocks back. An allocation that
// fails still adds an empty handle, so the count is of attempts and not of blocks.
template <class Handle, class Allocate>
void hold(std::vector<Handle>& held, size_t count, Allocate allocate) {
  while (held.size() < count) held.push_back(allocate());
  held.resize(count);
}

TEST_F(Services, CongestionIsAnnouncedOnceAtEachMarkAndFailuresAreNotCounted) {
  in_thread([] {
    std::vector<Msg> messages;
    const auto message = [] { return alloc_msg(); };
    // The two marks lie apart: the news comes at 290 and is withdrawn only at 282, so 289 on the
    // way up and 283 on the way down stay silent.
    for (const auto& step : std::vector<std::pair<size_t, std::string>>{
             {289, ""}, {290, "a"}, {400, ""}, {283, ""}, {282, "b"}, {0, ""}}) {
      hold(messages, step.first, message);
      EXPECT_EQ(news(), step.second) << step.first << " messages";
    }
    std::vector<Buffer> buffers;
    for (const auto& step : std::vector<std::pair<size_t, std::string>>{
             {205, ""}, {206, "a"}, {300, ""}, {204, ""}, {203, "b"}, {0, ""}}) {
      hold(buffers, step.first, alloc_buffer);
      EXPECT_EQ(news(), step.second) << step.first << " buffers";
    }
  });
}

TEST_F(Services, SparesRunLowAndAreRefilled) {
  in_thread([] {
    EXPECT_EQ(it_init({{.low = 11}, {}}), Result::failed);
    it_var_init();
    EXPECT_EQ(it_init(it_init_data), Result::ok);
    it_stack_msg_mgt();
    it_stack_buffer_mgt();
    EXPECT_EQ(sim::blocks_in_use(), 26 + 25);
    // Twenty spares go without notice and the next one brings the 'a'; the refill then brings the
    // 'b'.
    for (int i = 0; i < 20; ++i) take_spare_buffer().reset();
    EXPECT_EQ(news(), "");
    take_spare_buffer().reset();
    EXPECT_EQ(news(), "a");
    it_stack_buffer_mgt();
    EXPECT_EQ(news(), "b");
    while (take_spare_buffer() || take_spare_msg()) news();
  });
}

TEST_F(Services, DataGoesInlineOrIntoABufferAndASharedChainSurvives) {
  in_thread([] {
    // 30 bytes still fit into the message itself, 31 take a 512-byte buffer, and 513 fit neither,
    // which leaves the trap line that is looked for at the end.
    EXPECT_EQ(prepare_data_to_send(MsgHeader{}, 30)->area().size(), 30);
    EXPECT_EQ(prepare_data_to_send(MsgHeader{}, 31)->area().size(), 512);
    EXPECT_FALSE(prepare_data_to_send(MsgHeader{}, 513));

    Buffer head = alloc_buffer();
    Buffer shared = alloc_buffer();
    // Two users: the handle and the link from `head`. Freeing the chain from `head` takes one away
    // and stops there, so this buffer and the one behind it stay in use.
    shared->use_count = 2;
    shared->next = alloc_buffer().release();
    head->next = &*shared;
    head.reset();
    EXPECT_EQ(sim::blocks_in_use(), 2);
  });
  EXPECT_THAT(console, HasSubstr("Trap cause 25 prepare_data_to_send 3768"));
}

TEST_F(Services, ALentMessageStaysWithItsKeeperUnlessThatGivesItUp) {
  in_thread([] {
    KeptMsg kept;
    kept.keep(alloc_msg({.to = Entity::sm, .code = 'x'}));
    o_send_message(kept.lend());
    // The message is out, so there is none to lend until the listener has let it go.
    EXPECT_FALSE(kept.lend());
    EXPECT_EQ(news(), "x");
    o_send_message(kept.lend());
    // Giving up a message that is out does not call it back: it still arrives, once.
    kept.clear();
    EXPECT_EQ(news(), "x");
  });
}

TEST_F(Services, TimersExpireAtTheirTickWhereverTheHandStands) {
  in_thread([] {
    timer.allocate(Entity::sm);
    for (const uint32_t ms : {0, 75, 200, 1000, 4950, 5000, 5300, 6000, 180'000}) {
      // Expiries are counted in whole ticks from this one, at least two: 75 ms is one tick and is
      // raised to 100 ms, while 200 ms stays 200.
      const Nanoseconds last_tick = rtl_clock() / milliseconds(50) * milliseconds(50);
      timer.start(ms, 'e');
      rtl_sleep(milliseconds(ms + 110));
      EXPECT_EQ(news(), "e") << ms;
      EXPECT_EQ(heard_at - last_tick, milliseconds(std::max(ms / 50, 2U) * 50)) << ms;
    }
  });
}

TEST_F(Services, AStoppedTimerLeavesItsSlotAndAStaleExpiryIsRefused) {
  in_thread([] {
    timer.allocate(Entity::sm);
    timer_cell_rec* const before = timer_alloc(Entity::sm, 0, 0, 0);
    timer_cell_rec* const behind = timer_alloc(Entity::sm, 0, 0, 0);
    timer_start(before, 200, 9, 'x');
    timer.start(200, 'e');
    timer_start(behind, 200, 9, 'x');
    // All three timers were started for the same delay, with `timer` between the other two. Taking
    // out its neighbours must neither lose it nor let an 'x' through.
    timer_free(behind);
    timer_free(before);
    rtl_sleep(milliseconds(200));
    EXPECT_EQ(news(), "e");

    Msg stale = prepare_data_to_send(MsgHeader{}, 12);
    stale->data()[0] = 2;
    timer.start(200, 'e');
    timer.start(200, 'e');
    EXPECT_FALSE(timer.accept(*stale));
    EXPECT_TRUE(timer.running());
  });
}

// Each value is one of the entities' timers: the adapter's confirmation and T1 poll, T200, the version
// repeat, the line's activation, T303, T203 and T301, which take different ways round the wheel. The pool is
// empty at the tick that the timer falls due and at the next two.
TEST_F(Services, AnExpiryThatFindsThePoolEmptyComesAtTheFirstTickWithAMessage) {
  in_thread([] {
    timer.allocate(Entity::sm);
    for (const uint32_t ms : {75, 500, 1000, 2000, 3000, 4000, 10'000, 180'000}) {
      const Nanoseconds last_tick = rtl_clock() / milliseconds(50) * milliseconds(50);
      const Nanoseconds due = last_tick + milliseconds(std::max(ms / 50, 2U) * 50);
      timer.start(ms, 'e');
      // Starts early enough for the 55 ms that every_message() waits. If that moment has already
      // passed, the emptying begins at once.
      rtl_sleep_until(std::max(rtl_clock(), due - milliseconds(95)));
      std::vector<Msg> all = every_message();
      rtl_sleep_until(due + milliseconds(120));
      EXPECT_EQ(std::exchange(heard, ""), "a") << ms;
      EXPECT_TRUE(timer.running()) << ms;
      all.clear();
      EXPECT_EQ(news(), "be") << ms;
      // The ticks at due, due + 50 and due + 100 find no message. The pool is given back at due +
      // 120, so the expiry comes at due + 150.
      EXPECT_EQ(heard_at - due, milliseconds(150)) << ms;
    }

    // One that is stopped or started afresh meanwhile no longer waits for a message.
    for (const bool restarted : {false, true}) {
      const Nanoseconds due = rtl_clock() / milliseconds(50) * milliseconds(50) + milliseconds(100);
      timer.start(100, 'e');
      rtl_sleep_until(std::max(rtl_clock(), due - milliseconds(95)));
      std::vector<Msg> all = every_message();
      rtl_sleep_until(due + milliseconds(20));
      // The expiry is overdue and waits for a message, so the stop or new start has to withdraw
      // it; else an 'e' or '-' would turn up in the news.
      restarted ? timer.start(1000, 'r') : timer.stop();
      all.clear();
      EXPECT_EQ(news(), "ab") << restarted;
      rtl_sleep(milliseconds(1000));
      EXPECT_EQ(news(), restarted ? "r" : "") << restarted;
    }
  });
}

TEST(Utility, RandomNumbersAndStrings) {
  stack_srand(1);
  EXPECT_EQ(stack_rand(), 16838);
  // Filled with FF, so that the closing zero behind the four characters that fit shows that it was
  // written.
  sim::Record target(5, 0xFF);
  EXPECT_EQ(move_str_far(target, spelled("\"1234567\" 00")), 5);
  EXPECT_EQ(target, spelled("\"1234\" 00"));
}

}  // namespace
}  // namespace brm
