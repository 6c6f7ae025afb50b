// The data of a frame as a script spells it: bytes, "texts", and @N to go on at offset N.
#pragma once

#include <string>

#include "sim/kernel/files.h"

namespace sim {

// Writes into `record` from offset `at` on, and lengthens it with zeros as needed. Throws BadScript.
void spell_into(Record& record, size_t at, const std::string& words);

inline unsigned get_le16(std::span<const uint8_t> bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

inline void put_le16(Record& record, size_t at, size_t value) {
  record[at] = value & 0xFF;
  record[at + 1] = value >> 8 & 0xFF;
}

}  // namespace sim
