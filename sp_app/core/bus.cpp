/*
 * Maps the board's register windows and carries out the accesses to them. The PRAL and MD
 * registers are read and written directly, each under its window's mutex, while the slots and the
 * engine are reached by cycles through a bus bridge with one set of latches. VA_MEMORY_OPEN has to
 * succeed before any access, because each address is worked out from the window's mapped base. The
 * UNPROT and DXT_SPI calls run the same cycles as the others but leave the locking to their
 * caller.
 */
#include "sp_app/core/bus.h"

#include "os/mutex.h"
#include "sp_app/core/interrupt_gate.h"

namespace sp {
namespace {

using os::SharedMutex;

constexpr uint32_t megabyte = 0x100000;

struct Window {
  PhysicalAddress base;
  uint32_t size;
  VirtualAddress mapped = 0;

  // The subtraction is unsigned, so an address below the base wraps to a huge number and fails the
  // same test: 0x11700000 - 0x11800000 gives 0xFFF00000.
  bool holds(PhysicalAddress address) const { return address - base < size; }
  // Masking out the base's bits gives the offset only while no offset in the window uses one of
  // those bits. For the engine window, 0x11D00002 & ~0x11C00000 leaves 0x100002. A new window has
  // to keep to this.
  VirtualAddress at(PhysicalAddress address) const { return mapped + (address & ~base); }
};

constinit Window PRAL_BASE{0x11700000, megabyte};
constinit Window MD_BASE{0x11800000, megabyte};
// Longer than a megabyte so that it takes in the bridge's own registers from 0x11D00000 on.
constinit Window ENGINE_BASE{0x11C00000, 0x110000};
constinit Window GPIO_BASE{0x10000000, megabyte};

constexpr PhysicalAddress bridge_write_data = 0x11D00000;
constexpr PhysicalAddress bridge_read_data = 0x11D00001;
constexpr PhysicalAddress bridge_status = 0x11D00002;
constexpr uint8_t bridge_busy = 0x80;
constexpr unsigned bridge_polls = 200;

constexpr const char* engine_read_error = "\nENGINE READ ERROR    \n";
constexpr const char* engine_write_error = "\nENGINE WRITE ERROR    \n";

// The range ends just below the MD registers at 0x11870000, which are not to be reached through
// the bridge.
bool is_slot_address(PhysicalAddress address) { return address >= 0x11800000 && address <= 0x1186FFFF; }

bool windows_mapped() { return PRAL_BASE.mapped && MD_BASE.mapped && ENGINE_BASE.mapped; }

// The GPIO window stays: the kernel uses it too.
void unmap_windows() {
  for (Window* window : {&PRAL_BASE, &MD_BASE, &ENGINE_BASE}) {
    if (window->mapped) io_unmap(window->mapped);
    window->mapped = 0;
  }
}

// A bridge that stays busy is reported, and the cycle goes on regardless.
void await_bridge(const char* time_out_text) {
  for (unsigned poll = 0; poll < bridge_polls; ++poll) {
    if (!(io_read8(ENGINE_BASE.at(bridge_status)) & bridge_busy)) return;
  }
  rtl_printf("%s", time_out_text);
}

// Touching the target only starts the cycle; the data passes through the bridge's latches.
uint8_t read_cycle(VirtualAddress target, const char* before_error, const char* after_error) {
  // A write may have left its cycle running, so the bridge has to be free before the target is
  // touched. The second wait lets this cycle fill the read latch; read sooner, the latch could
  // still hold older data.
  await_bridge(before_error);
  io_read8(target);
  await_bridge(after_error);
  return io_read8(ENGINE_BASE.at(bridge_read_data));
}

// Does not wait for the end of the cycle; the next access does.
void write_cycle(VirtualAddress target, uint8_t value, const char* error) {
  await_bridge(error);
  // The data has to be in the latch before the target is written, since that write starts the
  // cycle. The 0xFF is not the data.
  io_write8(ENGINE_BASE.at(bridge_write_data), value);
  io_write8(target, 0xFF);
}

// The mutex is taken before the gate closes, so the wait for it does not keep the interrupts
// masked. Members are destroyed in reverse order, so the gate opens again before the mutex is
// released.
class BridgeOwner {
  os::Lock lock_{SharedMutex::bus_bridge};
  ClosedGate gate_;
};

}  // namespace

bool VA_MEMORY_OPEN() {
  for (Window* window : {&PRAL_BASE, &MD_BASE, &ENGINE_BASE, &GPIO_BASE}) {
    window->mapped = io_remap(window->base, window->size);
  }
  if (!windows_mapped()) {
    rtl_printf("\nMemory OPEN Error\n");
    unmap_windows();
    return false;
  }
  rtl_printf("\n[SYS] PRAL : %08X, MD : %08X, ENGINE : %08X", PRAL_BASE.mapped, MD_BASE.mapped,
             ENGINE_BASE.mapped);
  return true;
}

void VA_MEMORY_CLOSE() {
  if (!windows_mapped()) return rtl_printf("\nMemory CLOSE Failed\n");
  // Sets the mapped addresses to 0, so a second close is refused and unmaps nothing twice.
  unmap_windows();
  rtl_printf("\nVA MEMORY CLOSE SUCCESS !!\n");
}

uint16_t PHY_MEMORY_READ(PhysicalAddress address) {
  if (PRAL_BASE.holds(address)) {
    const os::Lock lock(SharedMutex::pral_registers);
    // The mutex covers this one access. A caller that reads, changes a bit and writes back has to
    // keep others out over the whole sequence.
    return io_read16(PRAL_BASE.at(address));
  }
  if (MD_BASE.holds(address)) {
    const os::Lock lock(SharedMutex::md_registers);
    return read_md_unlocked(address);
  }
  rtl_printf("\nInvalid memory range\n");
  return 0xFFFF;
}

void PHY_MEMORY_WRITE(PhysicalAddress address, uint16_t value) {
  if (PRAL_BASE.holds(address)) {
    const os::Lock lock(SharedMutex::pral_registers);
    io_write16(PRAL_BASE.at(address), value);
  } else if (MD_BASE.holds(address)) {
    const os::Lock lock(SharedMutex::md_registers);
    // The MD registers are 8 bits wide, so only the low byte is written: 0x1234 arrives as 0x34.
    // Reads from there return with a high byte of 0.
    write_md_unlocked(address, value);
  } else {
    rtl_printf("\nInvalid memory range\n");
  }
}

uint8_t read_md_unlocked(PhysicalAddress address) { return io_read8(MD_BASE.at(address)); }
void write_md_unlocked(PhysicalAddress address, uint8_t value) { io_write8(MD_BASE.at(address), value); }

uint8_t SLOT_READ(PhysicalAddress address) {
  if (!is_slot_address(address)) {
    rtl_printf("\nSLOT_READ : Invalid slot address range(%08X)\n", address);
    return 0xFF;
  }
  constexpr const char* error = "\nSLOT READ ERROR    \n";
  const BridgeOwner owner;
  return read_cycle(MD_BASE.at(address), error, error);
}

void SLOT_WRITE(PhysicalAddress address, uint8_t value) {
  if (!is_slot_address(address))
    return rtl_printf("\nSLOT_WRITE: Invalid slot address range(%08X)\n", address);
  const BridgeOwner owner;
  write_cycle(MD_BASE.at(address), value, "\nSLOT WRITE  ERROR    \n");
}

uint8_t ENGINE_READ(PhysicalAddress address) {
  const BridgeOwner owner;
  return read_cycle(ENGINE_BASE.at(address), engine_read_error, engine_read_error);
}

void ENGINE_WRITE(PhysicalAddress address, uint8_t value) {
  const BridgeOwner owner;
  write_cycle(ENGINE_BASE.at(address), value, engine_write_error);
}

uint8_t UNPROT_SLOT_READ(PhysicalAddress address) {
  if (!is_slot_address(address)) {
    rtl_printf("\nInvalid slot address range\n");
    return 0xFF;
  }
  return read_cycle(MD_BASE.at(address), "\n   slot_read error1!!!===          ",
                    "             slot_read error2!!!===         \n");
}

void UNPROT_SLOT_WRITE(PhysicalAddress address, uint8_t value) {
  if (!is_slot_address(address)) return rtl_printf("\nInvalid slot address range\n");
  write_cycle(MD_BASE.at(address), value, "\nslot write error!!!================\n");
}

uint8_t DXT_SPI_READ(PhysicalAddress address) {
  // The target lies in the MD window; only the console text is the engine's.
  return read_cycle(MD_BASE.at(address), engine_read_error, engine_read_error);
}

void DXT_SPI_WRITE(PhysicalAddress address, uint8_t value) {
  write_cycle(MD_BASE.at(address), value, engine_write_error);
}

void WATCHDOG_TOGGLE() {
  // Two writes give the register a change of level on each call and leave it at all ones. No mutex
  // is taken.
  io_write16(PRAL_BASE.at(board_register::watchdog), 0);
  io_write16(PRAL_BASE.at(board_register::watchdog), 0xFFFF);
}

}  // namespace sp
