// The stack's services without its threads or entities.
#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/pools.h"
#include "os/task_fifo.h"
#include "sim/kernel/modules.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"
#include "sim/peers/fields.h"

namespace brm {

// Bytes as scripts spell them, with zeros up to `size`.
inline sim::Record spelled(std::string words, size_t at = 0, size_t size = 0) {
  // A newline becomes a space, so a script spelled over several lines still has its words kept
  // apart.
  std::replace(words.begin(), words.end(), '\n', ' ');
  // At least `at` bytes exist before the spelling starts, even when `size` is smaller, as with its
  // default of 0.
  sim::Record record(std::max(at, size));
  sim::spell_into(record, at, words);
  return record;
}

class StackTest : public testing::Test {
 protected:
  void SetUp() override {
    sim::on_trace([this](const sim::TraceLine& line) { console += line.text + "\n"; });
    in_thread([] {
      os::os_make_fifo_bri();
      OsPcreate(Partition::messages, message_block_count, 1, sizeof(stack_msg));
      OsPcreate(Partition::buffers, 212, 1, sizeof(stack_buffer_rec));
      OsPcreate(Partition::timer_cells, 900, 1, sizeof(timer_cell_rec));
      services_init(i_service);
    });
  }

  void TearDown() override {
    // This runs after each test of the class, so a test that leaves a block allocated fails even
    // when its own checks pass.
    EXPECT_EQ(sim::panic_message(), "");
    EXPECT_EQ(sim::blocks_in_use(), 0);
  }

  // Runs `body` to its end, as module code.
  static void in_thread(std::function<void()> body) {
    const auto run = [](void* argument) {
      (*static_cast<std::function<void()>*>(argument))();
      rtl_printf("\n");
      sim::pause();
    };
    // `body` is passed by address. It stays valid because this function waits in run_until()
    // below, so a body has to finish within that hour of simulated time.
    rtl_thread_create({"test"}, run, &body);
    sim::run_until(sim::now() + seconds(3600));
  }

  static void start_server(std::span<const server_table_entry> table) {
    // server_init() has run by the time in_thread() returns, so the server thread created next
    // does not start before it.
    in_thread([=] { server_init(15, table); });
    rtl_thread_create(
        {"server", 2}, [](void*) { run_server(15); }, nullptr);
    rtl_thread_create({"timers", 3}, timer_process, nullptr);
  }

  std::string console;
};

}  // namespace brm
