// Makes, at compile time, what stands in the drivers' data/ folders for the chips' firmware images and
// coefficient sets. They have the right size and framing, and mean nothing to a real chip.
#pragma once

#include <array>
#include <initializer_list>

#include "sp_app/sli_service/linechip/bbd.h"

namespace sp {

// Neighbouring bytes differ, so that a fault in their order shows.
constexpr uint8_t filler_byte(uint8_t seed, size_t at) { return os::low_byte(seed + at); }

template <size_t Size>
constexpr std::array<uint8_t, Size> filler_image(uint8_t seed) {
  std::array<uint8_t, Size> image{};
  size_t at = 0;
  for (uint8_t& byte : image) byte = filler_byte(seed, at++);
  return image;
}

// A block's data begins with `head`; filler makes up its length.
struct PlaceholderBlock {
  BbdTag tag;
  uint16_t version;
  uint32_t length;
  std::initializer_list<uint8_t> head = {};
};

// The master block, these blocks and the end block, which are to make up exactly Size bytes.
template <size_t Size>
constexpr std::array<uint8_t, Size> placeholder_set(BbdFamily family, uint8_t seed,
                                                    std::initializer_list<PlaceholderBlock> blocks) {
  std::array<uint8_t, Size> set{};
  os::Bytes rest = set;
  const auto append = [&rest](BbdTag tag, uint16_t version, uint32_t length) {
    os::put_be16(rest, 0, os::raw(tag));
    os::put_be16(rest, 2, version);
    os::put_be32(rest, 4, length);
    const os::Bytes data = rest.subspan(bbd_block_hdr::size, length);
    rest = rest.subspan(bbd_block_hdr::size + length);
    return data;
  };

  const os::Bytes master = append(BbdTag::master, 1, bbd_master_length);
  os::put_be32(master, 0, bbd_magic);
  os::put_be32(master, 4, os::raw(family));
  for (const PlaceholderBlock& block : blocks) {
    const os::Bytes data = append(block.tag, block.version, block.length);
    for (size_t at = 0; at < data.size(); ++at) data[at] = filler_byte(seed, at);
    os::put_bytes(data, 0, {block.head.begin(), block.head.size()});
  }
  append(BbdTag::end, 0, 0);
  return set;
}

}  // namespace sp
