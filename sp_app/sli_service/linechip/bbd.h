// BBD coefficient sets: tagged blocks, back to back and big-endian. A master block opens the section of one
// chip family. Nothing here reads beyond the set, whatever its length fields say.
#pragma once

#include <optional>

#include "os/bytes.h"

namespace sp {

using bbd_desc = os::ConstBytes;

enum class BbdFamily : uint32_t {
  duslic = 0x44585421,   // "DXT!"
  vinetic = 0x56787421,  // "Vxt!"
};

enum class BbdTag : uint16_t {
  end = 0x0000,
  master = 0x000A,
  line_coefficients = 0x1001,
  unused_1002 = 0x1002,
  ring_config = 0x1003,
  unused_1004 = 0x1004,
  basic_config = 0x1005,
  hardware_config = 0x1006,
  tone_detector = 0x1007,
  voice_coefficients = 0x1010,
  stored_command = 0x1200,
};

struct bbd_block_hdr {
  static constexpr size_t size = 8;

  BbdTag tag;
  uint16_t version;
  uint32_t length;
};

constexpr uint32_t bbd_magic = 0x21626264;  // "!bbd"
constexpr size_t bbd_master_length = 12;    // whatever its length field says

struct bbd_block_ref {
  BbdTag tag;
  uint16_t version;
  os::ConstBytes data;
};

enum class BbdVerdict : uint16_t {
  sound = 256,
  no_set = 257,
  no_master = 258,
  bad_magic = 259,
  no_data_block = 260,
  no_such_family = 261,
  several_masters = 262,
  no_end_block = 263,
  several_end_blocks = 264,
  cut_short = 265,
};

// Whether the set ends exactly where a block ends.
bool bbd_is_well_framed(bbd_desc set);

BbdVerdict bbd_check_integrity(bbd_desc set, BbdFamily family);

// The blocks of one tag are numbered from 0, through all the family's sections.
std::optional<bbd_block_ref> bbd_get_block(bbd_desc set, BbdFamily family, BbdTag tag, unsigned index);

// The order of a download: tag by tag, and at most ten blocks of each. An empty block ends its tag.
// `apply` gives a result code; the first that is not 0 ends the walk and is its result.
template <class Apply>
auto bbd_apply_blocks(bbd_desc set, BbdFamily family, std::span<const BbdTag> tags, Apply apply) {
  using Result = decltype(apply(bbd_block_ref{}));
  constexpr unsigned most_of_a_tag = 10;
  for (const BbdTag tag : tags) {
    for (unsigned index = 0; index < most_of_a_tag; ++index) {
      const auto block = bbd_get_block(set, family, tag, index);
      if (!block || block->data.empty()) break;
      if (const Result result = apply(*block); result != Result{}) return result;
    }
  }
  return Result{};
}

}  // namespace sp
