// LAPD frames (Q.921), without the flags and check bytes, which are the chip's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "brm_v/appl/init/config_records.h"
#include "os/bytes.h"

namespace brm::q921 {

constexpr uint8_t signalling_sapi = 0;
constexpr uint8_t management_sapi = 63;
constexpr uint8_t group_tei = 127;
constexpr uint8_t sequence_modulus = 128;
constexpr size_t most_information = 260;  // N201

// The first control octet, without sequence number and poll bit.
enum class FrameType : uint8_t {
  information = 0x00,
  rr = 0x01,
  rnr = 0x05,
  rej = 0x09,
  ui = 0x03,
  dm = 0x0F,
  disc = 0x43,
  ua = 0x63,
  sabme = 0x6F,
  frmr = 0x87,
  xid = 0xAF,
  rejected = 0xFF,  // properly addressed, but of no known type or of the wrong length or direction
};

enum class Role : uint8_t { command, response };

struct Frame {
  FrameType type = FrameType::rejected;
  Role role = Role::command;
  bool poll = false;  // the final bit of a response
  uint8_t sapi = signalling_sapi;
  uint8_t tei = group_tei;
  uint8_t ns = 0;
  uint8_t nr = 0;
  os::ConstBytes information;
};

using FrameBuffer = std::array<uint8_t, 4 + most_information>;

// Nothing for bytes that are too few, or whose address is not two octets: those are discarded unseen.
std::optional<Frame> decode_frame(os::ConstBytes bytes, AccessMode receiver);

os::ConstBytes encode_frame(const Frame& frame, AccessMode sender, FrameBuffer& buffer);

}  // namespace brm::q921
