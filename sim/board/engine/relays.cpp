// The relays of the misc board.
#include <array>
#include <utility>

#include "sim/board/board.h"
#include "sim/board/engine/parts.h"
#include "sim/kernel/trace.h"

namespace sim::engine {
namespace {

constexpr PhysicalAddress bell_registers = 0x11C52800;
constexpr PhysicalAddress option_relay_register = 0x11700240;
constexpr uint8_t bell_bit = 0x40;

struct Relay {
  const char* name;
  bool closed = false;

  void set(bool now_closed) {
    // The old state comes back from the exchange, so writing the same state again leaves no trace.
    if (std::exchange(closed, now_closed) != now_closed) trace("relay %s %s", name, on_off(closed));
  }
};

class BellRelays : public board::EngineDevice {
 public:
  // The bell registers can only be written.
  std::optional<uint8_t> read(PhysicalAddress /*address*/) override { return std::nullopt; }

  void write(PhysicalAddress address, uint8_t value) override {
    // Each relay has its own address, and one bit of the value decides: 0x40 written to 0x11C52801
    // closes relay 51. Addresses below the first wrap round and are ignored like those above.
    if (address - bell_registers < relays_.size()) relays_[address - bell_registers].set(value & bell_bit);
  }

 private:
  std::array<Relay, 2> relays_{{{"50"}, {"51"}}};
} bells;

Relay option_relay{"option"};

}  // namespace

void install_relays() {
  board::attach(bells);
  // Only the lowest bit moves the relay.
  board::on_register_write(option_relay_register, [](uint16_t value) { option_relay.set(value & 1); });
}

}  // namespace sim::engine
