// The processor's side of the board: address windows, the bus bridge, and the time that an access takes.
#include <map>

#include "sim/board/board.h"
#include "sim/kernel/faults.h"
#include "sim/kernel/scheduler.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::board {
namespace {

constexpr Nanoseconds access_time = 200;
constexpr Nanoseconds bridge_cycle_time = 300;

// A window is seen at its physical address plus this offset, so physical 0x11800000 is reached at
// 0xD1800000.
constexpr uint32_t kernel_offset = 0xC0000000;
constexpr unsigned megabyte_shift = 20;

constexpr PhysicalAddress gpio_base = 0x10000000;
constexpr PhysicalAddress gpio_levels = 0x10070010;
constexpr PhysicalAddress slots_base = 0x11800000;
constexpr PhysicalAddress slots_end = 0x11870000;
constexpr PhysicalAddress status_mask = 0x11870010;
constexpr PhysicalAddress receive_mask = 0x11870030;
constexpr PhysicalAddress engine_base = 0x11C00000;
constexpr PhysicalAddress bridge_write_data = 0x11D00000;
constexpr PhysicalAddress bridge_read_data = 0x11D00001;
constexpr PhysicalAddress bridge_status = 0x11D00002;

Topic bus_topic("bus");
Topic mask_topic("masks");

// State of the one bridge that the slot cards and the engine share. write_data has to be loaded
// before a write cycle, and read_data keeps the last fetched byte until another read cycle
// replaces it.
struct Bridge {
  uint8_t write_data = 0;
  uint8_t read_data = 0xFF;
  Nanoseconds busy_until = 0;
  bool stuck = false;
} bridge;

// Counts rather than flags, so a megabyte shared by two windows stays reachable until both are
// unmapped.
std::array<uint8_t, 1U << (32 - megabyte_shift)> mappings{};   // of each megabyte
std::map<VirtualAddress, std::vector<uint32_t>> window_sizes;  // a base may be mapped twice
std::map<PhysicalAddress, uint32_t> pokes;
std::map<PhysicalAddress, uint32_t> gpio_registers;
std::vector<EngineDevice*> engine;

void count_mappings(PhysicalAddress base, uint32_t size, int change) {
  // The last byte decides the last megabyte: base 0x11800000 with size 0x70000 ends at 0x1186FFFF,
  // so just entry 0x118 changes.
  for (uint32_t i = base >> megabyte_shift; i <= (base + size - 1) >> megabyte_shift; ++i)
    mappings[i] += change;
}

// The kernel keeps the processor's own pins mapped.
PhysicalAddress translate(VirtualAddress address) {
  // The subtraction wraps for addresses below the offset, and the shift leaves 12 bits, so the
  // index stays inside the 4096 entries.
  const PhysicalAddress physical = address - kernel_offset;
  const uint32_t megabyte = physical >> megabyte_shift;
  if (mappings[megabyte] == 0 && megabyte != gpio_base >> megabyte_shift) {
    panic("%s reaches the unmapped address %08X", running_thread(), address);
  }
  return physical;
}

bool in_slot_window(PhysicalAddress address) { return address >= slots_base && address < slots_end; }
bool behind_bridge(PhysicalAddress address) {
  return in_slot_window(address) || (address >= engine_base && address < bridge_write_data);
}

Card* card_at(PhysicalAddress address) {
  // The upper half picks the card and the lower half is the offset on it: 0x11811000 is offset
  // 0x1000 of slot 2. Slot 0 sits out of sequence at 0x11850000, and the other windows have no
  // card.
  switch (address & 0xFFFF0000) {
    case 0x11850000: return card(0);
    case 0x11800000: return card(1);
    case 0x11810000: return card(2);
    default: return nullptr;
  }
}

uint32_t observe_read(PhysicalAddress address, uint32_t value, int digits) {
  // The poke replaces the value after the real read has been made, so whatever that read sets off
  // in a device still happens.
  if (!pokes.empty() && pokes.contains(address)) value = pokes[address];
  if (bus_topic) trace("bus read %08X %0*X", address, digits, value);
  return value;
}

void observe_write(PhysicalAddress address, uint32_t value, int digits) {
  const bool mask = address == status_mask || address == receive_mask;
  if (mask ? mask_topic : bus_topic) trace("bus write %08X %0*X", address, digits, value);
}

void start_cycle(PhysicalAddress address) {
  // An overlapping cycle is reported but still carried out, and the busy time starts again from
  // now. One cycle takes longer than the 200 charged for an access: started at 1000 it runs until
  // 1300, so a status read at 1200 still shows busy and one at 1400 does not.
  if (now() < bridge.busy_until) complain("bridge: a cycle for %08X starts while another runs", address);
  bridge.busy_until = now() + bridge_cycle_time;
}

uint8_t read_behind_bridge(PhysicalAddress address) {
  // A slot window without a card reads as a floating bus, 0xFF, whereas an engine address that no
  // device claims reads 0.
  if (in_slot_window(address)) return card_at(address) ? card_at(address)->read(address & 0xFFFF) : 0xFF;
  for (EngineDevice* device : engine) {
    if (const auto value = device->read(address)) return *value;
  }
  return 0;
}

void write_behind_bridge(PhysicalAddress address, uint8_t value) {
  if (!in_slot_window(address)) {
    // Writes are offered to all the engine devices, since write() cannot report whose address it
    // is; each has to ignore foreign ones.
    for (EngineDevice* device : engine) device->write(address, value);
  } else if (Card* card = card_at(address)) {
    card->write(address & 0xFFFF, value);
  }
}

uint8_t read_byte(PhysicalAddress address) {
  // `stuck` shows up in this status alone. Cycles still run, so it exercises the driver's waiting
  // and not its data.
  if (address == bridge_status) return bridge.stuck || now() < bridge.busy_until ? 0x80 : 0x00;
  if (address == bridge_read_data) return bridge.read_data;
  if (!behind_bridge(address)) return observe_read(address, read_register(address), 2);
  // A read behind the bridge takes two steps: this access starts the cycle and returns a
  // meaningless 0xFF, while the real byte waits in read_data for a later read of bridge_read_data.
  start_cycle(address);
  bridge.read_data = observe_read(address, read_behind_bridge(address), 2);
  return 0xFF;
}

void write_byte(PhysicalAddress address, uint8_t value) {
  if (address == bridge_write_data) {
    bridge.write_data = value;
  } else if (behind_bridge(address)) {
    // The value written to the target address is ignored. Writing 0x5A to 0x11D00000 and then
    // anything to 0x11801000 sends 0x5A to offset 0x1000 of slot 1.
    start_cycle(address);
    observe_write(address, bridge.write_data, 2);
    write_behind_bridge(address, bridge.write_data);
  } else {
    observe_write(address, value, 2);
    write_register(address, value);
  }
}

template <class Value>
Value after_access(Value value) {
  // The argument has been evaluated before the time is spent, so a register is sampled at the
  // start of its access.
  spend(access_time);
  return value;
}

}  // namespace

void attach(EngineDevice& device) { engine.push_back(&device); }

void install_bus() {
  using script::Arguments;
  // Pokes are keyed by physical address, because observe_read() is called with translated ones.
  script::define("poke <address:hex> <value:hex>", "forces what a register reads",
                 [](const Arguments& a) { pokes[a.number("address")] = a.number("value"); });
  script::define("poke <address:hex> off", "lets the register read its own value again",
                 [](const Arguments& a) { pokes.erase(a.number("address")); });
  script::define("bridge <state:stuck|free>", "makes the bus bridge stay busy",
                 [](const Arguments& a) { bridge.stuck = a.is("state", "stuck"); });
}

}  // namespace sim::board

using namespace sim::board;

VirtualAddress io_remap(PhysicalAddress base, uint32_t size) {
  // A scripted failure returns 0 before anything is counted, so there is nothing to unmap
  // afterwards.
  if (sim::is_failing("map", sim::format("%08X", base))) return 0;
  count_mappings(base, size, +1);
  window_sizes[base + kernel_offset].push_back(size);
  return base + kernel_offset;
}

void io_unmap(VirtualAddress base) {
  std::vector<uint32_t>& sizes = window_sizes[base];
  if (sizes.empty()) return sim::panic("%08X is unmapped but was not mapped", base);
  // With two mappings of one base, the size mapped last is released first; the counts come out
  // right once both are gone.
  count_mappings(base - kernel_offset, sizes.back(), -1);
  sizes.pop_back();
}

uint8_t io_read8(VirtualAddress address) { return after_access(read_byte(translate(address))); }

uint16_t io_read16(VirtualAddress address) {
  const PhysicalAddress physical = translate(address);
  return after_access(observe_read(physical, read_register(physical), 4));
}

uint32_t io_read32(VirtualAddress address) {
  const PhysicalAddress physical = translate(address);
  // The level register is computed afresh from the lines. The others return the last 32-bit value
  // written, or 0 before any write.
  const uint32_t value = physical == gpio_levels ? gpio_line_levels() : gpio_registers[physical];
  return after_access(observe_read(physical, value, 8));
}

void io_write8(VirtualAddress address, uint8_t value) {
  write_byte(translate(address), value);
  sim::spend(access_time);
}

void io_write16(VirtualAddress address, uint16_t value) {
  const PhysicalAddress physical = translate(address);
  // Traced first, so that the entry precedes whatever the register write sets off.
  observe_write(physical, value, 4);
  write_register(physical, value);
  sim::spend(access_time);
}

void io_write32(VirtualAddress address, uint32_t value) {
  const PhysicalAddress physical = translate(address);
  observe_write(physical, value, 8);
  gpio_registers[physical] = value;
  sim::spend(access_time);
}
