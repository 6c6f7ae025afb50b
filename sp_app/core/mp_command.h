// A command from the MP as its handler receives it.
#pragma once

#include <array>
#include <optional>

#include "os/bytes.h"
#include "sp_app/core/port_maps.h"

namespace sp {

constexpr size_t command_frame_size = 34;

// The head of a task message, as it waits in the command ring.
using mpsp_frame = std::array<uint8_t, command_frame_size>;

// The same without the two task bytes: marks, port, length, id, sub-id, and data from byte 8. The data are
// what the MP's buffer held, also behind the length; the last two bytes are 0xFF.
class mid_msg_rec {
 public:
  static constexpr size_t header_size = 8;
  static constexpr size_t longest = 32;

  explicit mid_msg_rec(const mpsp_frame& frame);

  SystemPort port() const { return SystemPort(os::get_le16(bytes_, 2)); }
  uint16_t length() const { return os::get_le16(bytes_, 4); }  // from header_size to longest
  uint8_t id() const { return bytes_[6]; }
  uint8_t sub() const { return bytes_[7]; }

  // Data byte 0 is byte 8 of the record. What lies beyond the record reads as 0.
  uint8_t data(size_t index) const {
    return index < bytes_.size() - header_size ? bytes_[header_size + index] : 0;
  }
  uint16_t data_le16(size_t index) const { return data(index) | data(index + 1) << 8; }
  uint16_t data_be16(size_t index) const { return data(index) << 8 | data(index + 1); }

  // At most `count` data bytes, as far as the record goes.
  os::ConstBytes data_from(size_t index, size_t count = SIZE_MAX) const {
    return os::slice(bytes(), header_size + index, count);
  }

  // How many data bytes the length field counts.
  size_t data_length() const { return length() - header_size; }

  os::ConstBytes bytes() const { return bytes_; }

 private:
  mpsp_frame bytes_;
};

using CommandHandler = void(const mid_msg_rec& msg);

// The command's port, when it is one of ours and its card has been activated.
std::optional<HwPort> active_port(const mid_msg_rec& msg);

}  // namespace sp
