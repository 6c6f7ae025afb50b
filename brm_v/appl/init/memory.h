// The module's memory: three partitions of fixed blocks, and the start-up area, which is never freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/bytes.h"

namespace brm {

enum class Partition : uint8_t { messages, buffers, timer_cells };

enum class PartitionStatus : uint8_t {
  no_block = 0,
  wrong_state = 1,  // it exists already, or does not exist
  ok = 2,
  invalid = 3,
};

void InitPartition();

// Makes size / block_size blocks. These two are the board's figures; each block really has
// `native_size` bytes, for a record whose pointers may be wider.
PartitionStatus OsPcreate(Partition id, size_t size, size_t block_size, size_t native_size);

// Null when none is free.
void* OsGblock(Partition id);
PartitionStatus OsRblock(Partition id, void* block);

// Gives a whole partition back to the kernel.
void OsPrelease(Partition id);

// OsRblock, with a trap line for a refusal.
void mem_free(void* block, Partition id);

constexpr size_t startup_area_size = 48000;

void startup_area_init();
size_t startup_area_used();

// Zeroed bytes of the start-up area; empty, after a report that names the caller, when it is used up.
// Records that hold pointers live in tables of their own and only book their size on the board here.
os::Bytes mem_alloc(size_t size, const char* who, int place);

}  // namespace brm
