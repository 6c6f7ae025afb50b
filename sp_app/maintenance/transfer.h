// The block protocol that program download and the link test share. The MP sends numbered blocks of up to
// 16 bytes; every 512 bytes are acknowledged, and after a refusal it resends from the last such boundary.
#pragma once

#include "sp_app/core/mp_command.h"

namespace sp {

class Block {
 public:
  static constexpr size_t capacity = 16;

  explicit Block(const mid_msg_rec& msg) : fields_(msg.data_from(0)) {}

  uint32_t address() const { return os::get_le32(fields_, 0); }
  os::ConstBytes data() const { return os::slice(fields_, data_at, fields_[count_at]); }
  bool is_intact() const;

 private:
  static constexpr size_t data_at = 4;
  static constexpr size_t checksum_at = data_at + capacity;
  static constexpr size_t count_at = checksum_at + 1;

  os::ConstBytes fields_;
};

// The checksum of a file, and complemented and cut to a byte that of a block.
uint16_t byte_sum(os::ConstBytes bytes);

enum class BlockStatus : uint8_t { acknowledged = 0, refused = 1, end_of_file = 2 };

struct BlockAnswer {
  BlockStatus status;
  uint32_t position;
};

struct Transfer {
  uint32_t next_addr = 0;
  uint32_t total = 0;    // bytes taken
  uint32_t ack_pos = 0;  // where the stretch that is not yet acknowledged begins
  uint32_t errors = 0;
  uint16_t idle_secs = 0;  // since the last acknowledgement

  // Counts a good block. When that completes a stretch, the answer names the stretch's beginning.
  std::optional<BlockAnswer> take(const Block& block);

  // Drops what has come of the current stretch.
  BlockAnswer refuse();
};

}  // namespace sp
