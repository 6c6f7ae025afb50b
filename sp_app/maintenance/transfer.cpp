#include "sp_app/maintenance/transfer.h"

namespace sp {
namespace {

constexpr uint32_t stretch_length = 512;

}  // namespace

uint16_t byte_sum(os::ConstBytes bytes) {
  uint16_t sum = 0;
  for (const uint8_t byte : bytes) sum += byte;
  return sum;
}

bool Block::is_intact() const {
  return fields_[count_at] <= capacity && fields_[checksum_at] == os::low_byte(~byte_sum(data()));
}

std::optional<BlockAnswer> Transfer::take(const Block& block) {
  next_addr += Block::capacity;
  total += block.data().size();
  if (block.data().empty() || total % stretch_length != 0) return std::nullopt;

  const BlockAnswer answer{BlockStatus::acknowledged, ack_pos};
  ack_pos += stretch_length;
  idle_secs = 0;
  return answer;
}

BlockAnswer Transfer::refuse() {
  total = ack_pos;
  next_addr = ack_pos;
  ++errors;
  return {BlockStatus::refused, ack_pos};
}

}  // namespace sp
