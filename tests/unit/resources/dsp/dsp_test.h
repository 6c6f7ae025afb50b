// A loaded cabinet, for what no command of the MP reaches.
#pragma once

#include <gmock/gmock.h>

#include "sim/cabinet.h"
#include "sim/kernel/files.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"
#include "sim/script/player.h"
#include "sp_app/core/trace_switches.h"

namespace sp {

using sim::script::play;

class DspTest : public testing::Test {
 protected:
  static constexpr const char* up_link = "/qp5300/sys/fifo/main/spup_msgq";

  DspTest() {
    sim::build_cabinet();
    sim::script::set_strict(true);
    play("load");
    play("expect 30s mp 0 3A/00 *");
    TRACE_MSP_MSG = true;
    sim::Fifo::find(up_link)->add_reader(
        [this](auto frame) { sent.emplace_back(frame.begin() + 8, frame.end()); });
  }

  void TearDown() override { sim::script::finish(); }

  // Runs in a thread above the client's, as the module's own do. Expectations read on from its start.
  static bool run(std::function<bool()> operation) {
    struct Job {
      std::function<bool()> operation;
      std::optional<bool> result;
    } job{std::move(operation)};
    rtl_thread_create(
        {"test", 2},
        [](void* argument) {
          Job& running = *static_cast<Job*>(argument);
          running.result = running.operation();
        },
        &job);
    play("trace dsp on");
    while (!job.result) sim::run_until(sim::now() + microseconds(100));
    return *job.result;
  }

  static void fill_up_link() {
    const auto fifo = sim::Fifo::find(up_link);
    fifo->stall_readers(true);
    fifo->ioctl(rtl_fifo_set_size, 0);
  }

  std::vector<sim::Record> sent;  // every message to the DSP
};

}  // namespace sp
