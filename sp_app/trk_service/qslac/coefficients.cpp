#include "sp_app/trk_service/qslac/coefficients.h"

#include "sp_app/trk_service/trunks.h"

namespace sp {

constinit CoefficientSet trk_gain{};

namespace {

// An attribute has a field of two bits and two of three; the latter count from 0 to 5.
constexpr unsigned steps = 6;
constexpr uint8_t default_attribute = 0x22;

constexpr unsigned block_number(uint8_t attribute) {
  return ((attribute >> 6) * steps + (attribute >> 3 & 7)) * steps + (attribute & 7);
}

// A block's data do not fit into one command, so they come in three parts.
struct Download {
  static constexpr uint8_t first_part = 0;
  static constexpr uint8_t second_part = 1;
  static constexpr uint8_t last_part = 255;
  static constexpr size_t part_size = 22;

  uint8_t expected;
  uint8_t filled;
  std::array<uint8_t, 65> data;
};

constinit std::array<Download, 4> trk_value{};

// Each entry takes as many bytes as its length says.
void distribute(os::ConstBytes data, std::span<slac_cmd_entry> entries) {
  for (slac_cmd_entry& entry : entries) {
    data = os::slice(data, os::put_bytes(entry.data, 0, os::slice(data, 0, entry.length)));
  }
}

}  // namespace

const CoefficientBlock& coefficients_for(uint8_t attribute) {
  return trk_gain[block_number(block_number(attribute) < trk_gain.size() ? attribute : default_attribute)];
}

// 08/8: one part of a block for TRK_PARA. A part out of turn discards those before it.
void mid_8_subid_8(const mid_msg_rec& msg) {
  if (!Port2LP(msg.port())) return;
  Download& download = trk_value[msg.data(0) % trk_value.size()];
  const uint8_t part = msg.data(1);
  if (part != download.expected) {
    download = {};
    return;
  }

  download.filled += os::put_bytes(download.data, download.filled, msg.data_from(2, Download::part_size));
  if (part == Download::last_part) {
    distribute(download.data, TRK_PARA);
    download = {};
  } else {
    download.expected = part == Download::first_part ? Download::second_part : Download::last_part;
  }
}

// 08/9: the two gains and the impedance filter of one block. A codec gets them when it is next programmed.
void mid_8_subid_9(const mid_msg_rec& msg) {
  struct Field {
    uint8_t command;
    uint8_t size;
  };
  constexpr Field fields[] = {{0x80, 2}, {0x82, 2}, {0x84, 15}};

  if (!Port2LP(msg.port()) || msg.data(0) >= steps || msg.data(1) >= steps) return;
  CoefficientBlock& block = trk_gain[msg.data(0) * steps + msg.data(1)];
  size_t next = 2;
  for (size_t i = 0; i < std::size(fields); ++i) {
    block[i].command = fields[i].command;
    next += os::put_bytes(block[i].data, 0, msg.data_from(next, fields[i].size));
  }
}

}  // namespace sp
