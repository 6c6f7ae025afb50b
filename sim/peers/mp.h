// The scripted main processor, as far as sp_app knows it: commands in, reports out.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "sim/kernel/files.h"

namespace sim::mp {

constexpr uint8_t call_task = 6;

struct Command {
  uint8_t id = 0;
  uint8_t sub = 0;
  uint16_t port = 0;
  std::vector<uint8_t> data;
  uint8_t task = call_task;
  std::optional<uint16_t> length;  // when it shall not be the true one
};

void install();

void send(const Command& command);

// How many times an alarm that ends has been raised to the MP in this run.
unsigned alarms_raised();

// Writes a record to a module's FIFO. Like a real task, the MP waits while that is missing or full.
void write_record(const std::string& path, Record record);

}  // namespace sim::mp
