// What the maintenance console sees and works of the digital lines.
#pragma once

#include "sp_app/dli/numbering.h"

namespace sp {

struct dli_error_rec {
  // By link
  uint32_t rx_full;
  uint32_t parity;
  // By terminal
  uint32_t wrong_data;
  uint32_t wrong_phone_id;
};

inline std::array<dli_error_rec, HwPort::count> dli_error{};

// Print the bytes that pass on one link.
inline bool DGP_RX_DATA = false;
inline bool DGP_TX_DATA = false;
inline constinit Link DGP_RX_DATA_NO = no_link;
inline constinit Link DGP_TX_DATA_NO = no_link;

constexpr uint8_t frame_trace = 3;  // the value of SCP_TRACE that prints what the terminals are sent

inline bool TRACE_DLI16K_0 = false;  // links that their terminal restarts; only a debugger sets it

// Requests for a link, served once by the main loop. It checks the number.
inline bool QDASL_ACT = false;
inline bool QDASL_DEACT = false;
inline uint8_t QDASL_ACT_PORTNO = 0xFF;
inline uint8_t QDASL_DEACT_PORTNO = 0xFF;

// Prints the line's chip registers. On a hybrid card `port` is the station, elsewhere the link.
void read_qdasl_register(HwPort port);

// Puts every line of a digital card into its loop, and tests that the chip took the command.
void DLI_LOOPBACK_MODE(Slot slot);

}  // namespace sp
