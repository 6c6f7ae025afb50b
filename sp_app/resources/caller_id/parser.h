// The on-hook caller-ID message: single data, multiple data, or message waiting. It comes from the public
// line, so any bytes at all give a result.
#pragma once

#include <array>

#include "os/bytes.h"

namespace sp {

// Type, length, data and checksum, and zeros behind them.
struct cid_rx_msg_rec {
  static constexpr size_t header_size = 2;
  static constexpr size_t longest_data = 60;

  std::array<uint8_t, header_size + longest_data> bytes{};

  uint8_t& type() { return bytes[0]; }
  uint8_t& length() { return bytes[1]; }
};

template <size_t Size>
constexpr std::array<uint8_t, Size> blanks() {
  std::array<uint8_t, Size> text{};
  text.fill(' ');
  return text;
}

// A number or a name.
struct CidField {
  static constexpr uint8_t no_reason = 0xFF;

  uint8_t length = 0;  // as received: that of a name may exceed the text
  uint8_t absence_reason = no_reason;
  std::array<uint8_t, 32> text = blanks<32>();
};

struct cid_parse_rec {
  enum class Status : uint8_t {
    correct,
    damaged,  // by its checksum or its lengths; what could be read is still reported
    nothing_to_report,
  };

  Status status = Status::nothing_to_report;
  std::array<uint8_t, 8> date_time = blanks<8>();  // month, day, hour and minute
  CidField number;
  CidField name;
};

cid_parse_rec parse_caller_id(const cid_rx_msg_rec& message);

}  // namespace sp
