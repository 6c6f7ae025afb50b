// Small routines that the entities share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/bytes.h"

namespace brm {

void stack_srand(uint32_t seed);
uint16_t stack_rand();  // 0 to 32767

// Copies a string, cut to fit and always terminated. Gives the bytes written with the terminator, and 0
// without a source.
size_t move_str_far(os::Bytes target, os::ConstBytes source);

inline void memcpy_far(os::Bytes target, os::ConstBytes source) { os::put_bytes(target, 0, source); }
void memset_far(os::Bytes target, uint8_t value);

// The bytes of `first` that are left at the first difference; 0 when there is none.
size_t memcmp_far(os::ConstBytes first, os::ConstBytes second);
int strcmp_far(const char* first, const char* second);

}  // namespace brm
