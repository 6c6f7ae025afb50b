#include "sp_app/sli_service/linechip/bbd.h"

namespace sp {
namespace {

// Takes the first block off `rest`. One that does not fit stays there.
std::optional<bbd_block_ref> take_block(bbd_desc& rest) {
  if (rest.size() < bbd_block_hdr::size) return std::nullopt;
  const bbd_block_hdr header{BbdTag{os::get_be16(rest, 0)}, os::get_be16(rest, 2), os::get_be32(rest, 4)};
  const size_t length = header.tag == BbdTag::master ? bbd_master_length : header.length;
  const os::ConstBytes behind = rest.subspan(bbd_block_hdr::size);
  if (length > behind.size()) return std::nullopt;
  rest = behind.subspan(length);
  return bbd_block_ref{header.tag, header.version, behind.first(length)};
}

bool has_magic(const bbd_block_ref& master) { return os::get_be32(master.data, 0) == bbd_magic; }
BbdFamily family_of(const bbd_block_ref& master) { return BbdFamily{os::get_be32(master.data, 4)}; }

struct Census {
  unsigned masters = 0;
  unsigned own_masters = 0;
  unsigned data_blocks = 0;
  unsigned end_blocks = 0;

  BbdVerdict verdict() const {
    if (masters == 0) return BbdVerdict::no_master;
    if (own_masters == 0) return BbdVerdict::no_such_family;
    if (own_masters > 1) return BbdVerdict::several_masters;
    if (end_blocks == 0) return BbdVerdict::no_end_block;
    if (end_blocks > 1) return BbdVerdict::several_end_blocks;
    return data_blocks == 0 ? BbdVerdict::no_data_block : BbdVerdict::sound;
  }
};

}  // namespace

bool bbd_is_well_framed(bbd_desc set) {
  while (!set.empty()) {
    if (!take_block(set)) return false;
  }
  return true;
}

BbdVerdict bbd_check_integrity(bbd_desc set, BbdFamily family) {
  if (set.empty()) return BbdVerdict::no_set;
  Census census;
  while (const auto block = take_block(set)) {
    if (block->tag == BbdTag::end) {
      ++census.end_blocks;
    } else if (block->tag == BbdTag::master) {
      if (!has_magic(*block)) return BbdVerdict::bad_magic;
      ++census.masters;
      if (family_of(*block) == family) ++census.own_masters;
    } else if (census.own_masters == 1) {
      ++census.data_blocks;
    }
  }
  return set.empty() ? census.verdict() : BbdVerdict::cut_short;
}

std::optional<bbd_block_ref> bbd_get_block(bbd_desc set, BbdFamily family, BbdTag tag, unsigned index) {
  bool in_family = false;
  unsigned seen = 0;
  while (const auto block = take_block(set)) {
    if (block->tag == BbdTag::master) {
      in_family = family_of(*block) == family;
    } else if (in_family && block->tag == tag && seen++ == index) {
      return block;
    }
  }
  return std::nullopt;
}

}  // namespace sp
