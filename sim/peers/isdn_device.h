// The line-card driver behind /dev/isdnbrm with its BRI modules, and the T1 driver's three bytes.
#pragma once

#include <functional>

#include "sim/kernel/files.h"

namespace sim::isdn_device {

struct Message {
  uint8_t from = 0;
  uint8_t to = 0;
  uint8_t access = 0;
  uint8_t sapi = 0;
  uint8_t conn_id = 0;
  uint8_t code = 0;
  Record data;
};

void install();

// Queues a record for the module's next read.
void deliver(const Message& message);

// For the lines behind the driver.
void on_write(std::function<void(const Message&)> listener);
void on_mode(std::function<void(unsigned access, bool network_side)> listener);

}  // namespace sim::isdn_device
