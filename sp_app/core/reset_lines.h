// The reset lines of the slots and of the universal cards' modules. The main loop asserts them, and the
// 100 ms jobs release them. The daughter board is reset only at start-up.
#pragma once

#include "os/bytes.h"
#include "sp_app/core/numbers.h"

namespace sp {

// What the slot reset register holds: a 0 bit keeps a slot in reset.
inline os::Bits SLOT_RESET{0xFF};

inline PerSlot<uint8_t> SLOT_RST_COUNT;  // ticks until the release
inline PerModule<uint8_t> UNI_RST_COUNT;
inline PerSlot<bool> SLOT_RESTART;  // released, and waiting to be brought up again
inline PerSlot<bool> MGI_HW_RESET;  // the next pulse goes through the media gateway's own reset register

// How far a slot has come since its release.
enum class HotSlot : uint8_t { settled = 0, released = 1, chips_reset = 2 };
inline PerSlot<HotSlot> DLI_HOT_SLOT;

void write_slot_resets(uint8_t lines);
void release_all_modules();
bool is_in_reset(Slot slot);

// From the start of a timed reset until the card has been restarted. A universal card's module also while
// its own reset holds it; outside a universal card every module place stands for the whole slot.
bool is_restarting(Slot slot);
bool is_restarting(Module module);

// Hold for a number of 100 ms ticks; 0 means 2.
void slot_reset_hw(Slot slot, uint8_t ticks);
void uni_reset_hw(Module module, uint8_t ticks);

// A pulse as short as two register writes, and one with a busy wait between them (0 means 100 ms).
void slot_reset_hw_s(Slot slot);
void slot_reset_wa(Slot slot, uint16_t msec);

// For a thread that may sleep: holds the module for 100 ms, and gives its chips 300 ms to boot.
void uni_reset_sleeping(Module module);

// Every 100 ms.
void slot_reset_int();
void uni_reset_int();

// A release for three card classes that this board does not identify. It is not scheduled.
void slot_reset_int_800msec();

}  // namespace sp
