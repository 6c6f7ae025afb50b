// What a thread that holds the interrupt gate closed may rely on, on the running cabinet.
#include "sp_app/core/interrupt_gate.h"

#include <gtest/gtest.h>

#include "sim/cabinet.h"
#include "sim/script/player.h"
#include "sp_app/core/marks.h"

namespace sp {
namespace {

using sim::script::play;

constexpr Slot digital_slot{1};

class InterruptGate : public testing::Test {
 protected:
  void SetUp() override {
    sim::build_cabinet();
    for (const char* command : {"slot 1 uni dlm", "phone 64 plug", "load", "service country 1", "wait 4s"})
      play(command);
  }
  void TearDown() override { sim::script::finish(); }
};

// Another thread brings a digital card up while this one is in the middle of its bus cycles: a handler let in
// then would start cycles of its own through the bridge and overwrite its latches.
TEST_F(InterruptGate, StaysClosedWhenADigitalCardOpensItsInterrupts) {
  rtl_thread_create(
      {"test"},
      [](void*) {
        const ClosedGate gate;
        dli_int_mask(digital_slot);
        rtl_sleep(milliseconds(100));
      },
      nullptr);
  play("trace bus on");
  play("phone 64 lift");
  // The handler's first cycle reads the status register of the INTS interrupts.
  play("expect 90ms..150ms bus read 11870020 *");
  play("expect 200ms mp 6 01/00 port 64 *");
}

}  // namespace
}  // namespace sp
