// The header of a mailbox message. The DuSLIC-xT and the VINETIC-xT share it, for commands, replies and
// events alike; it travels most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sp {

// What a command is, whichever channel it goes to.
struct CommandCode {
  uint8_t cmd = 0;   // group, 5 bits
  uint8_t mod = 0;   // module, 3 bits
  uint8_t ecmd = 0;  // command within the module, 5 bits

  constexpr bool operator==(const CommandCode&) const = default;
};

struct linechip_cmd_hdr {
  static constexpr size_t size = 4;

  CommandCode code;
  uint8_t chan = 0;
  uint8_t length = 0;  // payload bytes that follow, or that a read asks for
  bool read = false;
  bool broadcast = false;

  constexpr uint32_t packed() const {
    return uint32_t{read} << 31 | uint32_t{broadcast} << 29 | (code.cmd & 0x1FU) << 24 | chan << 16 |
           (code.mod & 0x07U) << 13 | (code.ecmd & 0x1FU) << 8 | length;
  }

  static constexpr linechip_cmd_hdr unpack(uint32_t word) {
    const auto field = [word](unsigned shift, uint8_t mask) -> uint8_t { return word >> shift & mask; };
    return {.code = {field(24, 0x1F), field(13, 0x07), field(8, 0x1F)},
            .chan = field(16, 0xFF),
            .length = field(0, 0xFF),
            .read = field(31, 1) != 0,
            .broadcast = field(29, 1) != 0};
  }
};

}  // namespace sp
