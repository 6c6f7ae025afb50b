// Every register of the board and of its cards, by physical address. No accessor sleeps, and none reports
// a failure but by a console line and an all-ones result.
#pragma once

#include "platform/io.h"
#include "sp_app/core/port_maps.h"

namespace sp {

// The board's own registers, for PHY_MEMORY_READ and PHY_MEMORY_WRITE.
namespace board_register {
// 16 bits wide, in the PRAL window
constexpr PhysicalAddress device_reset = 0x11700000;
constexpr PhysicalAddress reset_latch = 0x11700100;
constexpr PhysicalAddress pcb_version = 0x11700110;
constexpr PhysicalAddress cpld_version = 0x11700120;
constexpr PhysicalAddress identity = 0x11700140;  // bit 1: A-law is in force
constexpr PhysicalAddress daughter_board = 0x11700160;
constexpr PhysicalAddress reset_button = 0x11700170;
constexpr PhysicalAddress ring_mode = 0x11700200;
constexpr PhysicalAddress codec_law = 0x11700210;
constexpr PhysicalAddress watchdog = 0x11700230;
constexpr PhysicalAddress option_relay = 0x11700240;
// 8 bits wide, in the MD window
constexpr PhysicalAddress intd_status = 0x11870000;
constexpr PhysicalAddress intd_mask = 0x11870010;
constexpr PhysicalAddress ints_status = 0x11870020;
constexpr PhysicalAddress ints_mask = 0x11870030;
constexpr PhysicalAddress activity = 0x11870040;
constexpr PhysicalAddress active_marks = 0x11870050;
constexpr PhysicalAddress slot_reset = 0x11870060;
constexpr PhysicalAddress reference_select = 0x11870070;
constexpr PhysicalAddress dtack_marks = 0x11870080;
constexpr PhysicalAddress fan_status = 0x11870090;
}  // namespace board_register

// A slot's bit in the reset, mark, mask and status registers, where 0 is the active level.
constexpr uint8_t slot_bit(Slot slot) { return slot == board_slot ? 0x04 : 0x100 >> slot.value; }

// False, with nothing left mapped, when a window is refused.
bool VA_MEMORY_OPEN();
void VA_MEMORY_CLOSE();

uint16_t PHY_MEMORY_READ(PhysicalAddress address);
void PHY_MEMORY_WRITE(PhysicalAddress address, uint16_t value);

// The MD window's registers without their mutex, for the interrupt gate and the handlers.
uint8_t read_md_unlocked(PhysicalAddress address);
void write_md_unlocked(PhysicalAddress address, uint8_t value);

// One cycle through the bus bridge, under its mutex and with the line interrupts masked.
uint8_t SLOT_READ(PhysicalAddress address);
void SLOT_WRITE(PhysicalAddress address, uint8_t value);
uint8_t ENGINE_READ(PhysicalAddress address);
void ENGINE_WRITE(PhysicalAddress address, uint8_t value);

inline uint8_t SLOT_READ(Slot slot, uint16_t offset) { return SLOT_READ(SLOT2ADDR[slot] + offset); }
inline void SLOT_WRITE(Slot slot, uint16_t offset, uint8_t value) {
  SLOT_WRITE(SLOT2ADDR[slot] + offset, value);
}

// Without mutex or mask: for interrupt handlers, and for a driver that holds both around a transfer.
uint8_t UNPROT_SLOT_READ(PhysicalAddress address);
void UNPROT_SLOT_WRITE(PhysicalAddress address, uint8_t value);
uint8_t DXT_SPI_READ(PhysicalAddress address);
void DXT_SPI_WRITE(PhysicalAddress address, uint8_t value);

void WATCHDOG_TOGGLE();

// This board maps no card memory directly.
inline uint8_t* PHY2VA_ADDR(PhysicalAddress /*address*/) { return nullptr; }

}  // namespace sp
