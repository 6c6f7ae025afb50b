// Access to hardware registers through uncached windows of the kernel's address space.
#pragma once

#include <cstdint>

using PhysicalAddress = uint32_t;
using VirtualAddress = uint32_t;

// Gives 0 when the window cannot be mapped.
VirtualAddress io_remap(PhysicalAddress base, uint32_t size);
void io_unmap(VirtualAddress base);

uint8_t io_read8(VirtualAddress address);
uint16_t io_read16(VirtualAddress address);
uint32_t io_read32(VirtualAddress address);
void io_write8(VirtualAddress address, uint8_t value);
void io_write16(VirtualAddress address, uint16_t value);
void io_write32(VirtualAddress address, uint32_t value);
