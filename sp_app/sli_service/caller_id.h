// Caller ID for stations, as 0C/3 leaves it for the senders. Each flag that says "ready" is written last.
#pragma once

#include <array>
#include <optional>

#include "os/bytes.h"
#include "sp_app/core/numbers.h"

namespace sp {

constexpr uint8_t mdmf_message_type = 0x80;

enum class CidParameterType : uint8_t {
  not_received = 0,
  date_time = 1,
  number = 2,
  number_absent = 4,
  name = 7,
  name_absent = 8,
};

struct CidParameter {
  static constexpr size_t longest = 20;

  CidParameterType type = CidParameterType::not_received;
  uint8_t length = 0;
  std::array<uint8_t, longest> value{};

  os::ConstBytes text() const { return os::slice(os::ConstBytes(value), 0, length); }
};

// In the order in which they are sent.
struct CallerData {
  CidParameter date_time;
  CidParameter number;
  CidParameter name;
};

// The whole on-hook message for a line chip's own sender: type, length, parameters and checksum.
struct mdmf_cid_msg {
  static constexpr size_t longest = 52;

  uint8_t length = 0;
  std::array<uint8_t, longest> data{};

  os::ConstBytes bytes() const { return os::slice(os::ConstBytes(data), 0, length); }
};

mdmf_cid_msg compose_caller_id(const CallerData& caller);

// A transmit slot of the DSP's generator, for the stations without such a chip. The sender allocates and
// frees it; `= {}` is the free slot.
struct cid_tx_slot_rec {
  std::optional<SystemPort> station;
  bool allocated = false;
  bool complete = false;  // 0C/3 has filled `caller`
  CallerData caller;
};

inline constinit std::array<cid_tx_slot_rec, 6> cidTxData{};

}  // namespace sp
