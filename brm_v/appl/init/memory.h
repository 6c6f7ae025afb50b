// The module's memory: three partitions of fixed blocks, and the start-up area, which is never freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/bytes.h"

namespace brm {

// Zeroed bytes of the start-up area; empty, after a report that names the caller, when it is used up.
// Records that hold pointers live in tables of their own and only book their size on the board here.
os::Bytes mem_alloc(size_t size, const char* who, int place);

}  // namespace brm
