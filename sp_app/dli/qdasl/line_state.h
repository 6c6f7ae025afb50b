// The state of each line below the link protocol, and the bytes on their way to and from it.
#pragma once

#include "os/ring.h"
#include "sp_app/dli/numbering.h"

namespace sp {

using dli_byte_ring_rec = os::Ring<uint8_t, 64>;

inline constinit PerLink<dli_byte_ring_rec> dgp_rxq{};  // from the receive interrupt to the link layer
inline constinit PerLink<dli_byte_ring_rec> dgp_txq{};  // from the link layer to the byte pump

// The bits of dgp_status.
namespace line_status {
constexpr uint8_t in_sync = 0x01;
constexpr uint8_t signal = 0x02;
constexpr uint8_t recovering = 0x10;  // switched off on purpose: the status interrupt leaves its UART alone
constexpr uint8_t transmitting = 0x20;
constexpr uint8_t received = 0x40;  // since the supervisor's last visit
constexpr uint8_t up = 0x80;        // it has a signal, and its UART is on
}  // namespace line_status

inline PerLink<os::Bits> dgp_status;

constexpr uint8_t other_line_rate = 0x60;

inline PerLink<uint8_t> dli_baud;      // the UART's rate bits: 0 or other_line_rate
inline PerLink<uint8_t> PrevCTRLdata;  // the line control last written

enum class InitResult : uint8_t { none = 0, passed = 0x11, failed = 0xEE };

inline PerLink<InitResult> qdasl_init_result;
inline PerLink<uint8_t> qdasl_ok_cnt;  // register checks passed in a row

}  // namespace sp
