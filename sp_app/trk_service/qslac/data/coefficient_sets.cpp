// PLACEHOLDERS. The real sets are product data, computed for each line impedance and gain; replace this file
// with them. These have the right commands, lengths and fixed values, but would not carry speech: the data
// of an entry are the set's mark, the block's number, and then the command repeated.
#include "sp_app/trk_service/qslac/coefficients.h"

namespace sp {
namespace {

constexpr slac_cmd_entry filler(uint8_t command, uint8_t length, uint8_t set, uint8_t block) {
  slac_cmd_entry entry{command, length, 0xFF, {set, block}};
  for (size_t i = 2; i < length; ++i) entry.data[i] = command;
  return entry;
}

constexpr slac_cmd_entry fixed(uint8_t command, uint8_t value) { return {command, 1, 0xFF, {value}}; }

constexpr CoefficientBlock placeholder_block(uint8_t set, uint8_t block) {
  return {filler(0x80, 2, set, block),
          filler(0x82, 2, set, block),
          filler(0x84, 15, set, block),
          filler(0x88, 12, set, block),
          filler(0x8A, 14, set, block),
          filler(0x86, 14, set, block),
          filler(0x96, 2, set, block),
          fixed(0xC8, 0x28),
          fixed(0x50, set),
          fixed(0x54, 0x04),
          fixed(0x60, 0x3F)};
}

constexpr CoefficientSet placeholder_set(uint8_t set) {
  CoefficientSet blocks{};
  for (size_t block = 0; block < blocks.size(); ++block) blocks[block] = placeholder_block(set, block);
  return blocks;
}

constexpr CoefficientBlock trm_slac_init = placeholder_block(0x00, 0);

}  // namespace

constexpr CoefficientSet normal_trk_gain = placeholder_set(0x01);
constexpr CoefficientSet complex_trk_gain = placeholder_set(0x02);

constinit CoefficientBlock TRK_PARA = trm_slac_init;

}  // namespace sp
