// What the stack says on the console about itself.
#pragma once

#include <cstdint>

#include "brm_v/appl/init/message.h"

namespace brm {

// Reports an internal error; `place` tells the traps of one function apart. Processing goes on.
void print_trap(unsigned cause, const char* function, int place);

// Starts a console line with the module's tag.
void print_tag();

// Names for traces; "Unknown" for a code without one.
const char* getEntity(Entity id);
const char* getPHString(uint8_t code);
const char* getMPHString(uint8_t code);
const char* getMessageString(uint8_t code);

void print_msg(const stack_msg& msg);
void print_time(const char* label);

// Hooks for a debugger's breakpoints.
enum class Capture : uint8_t {
  queued = 'i',
  posted = 'e',
  unserved = 't',
  received = 'R',
  dequeued = 'I',
};
inline void msg_capture(Capture /*event*/) {}
inline void PRINT_B(uint8_t /*first*/, uint8_t /*second*/) {}

}  // namespace brm
