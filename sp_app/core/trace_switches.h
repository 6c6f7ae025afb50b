// The switches behind which the services print their diagnostics. The maintenance console sets them, and
// every thread reads them without a lock. A switch that only one driver knows stays with that driver.
#pragma once

#include <cstdint>

namespace sp {

inline bool MPSP_MSG_TRACE = false;  // commands and reports
inline bool CID_PRINT_FLAG = false;  // the numbered caller-ID steps

inline bool TRACE_DGP = false;     // digital links up and down
inline bool TRACE_DGP_00 = false;  // QDASL registers

inline bool TRACE_SLAC_RECOVERY = true;  // codec faults of stations and trunks

inline bool TRACE_MSP_MSG = false;  // traffic with the voice DSP
inline bool MFR_MSP_TRACE = false;  // its digits and tones
inline bool TSW_TRACE = false;
inline bool CONF_TRACE = false;

// No console command reaches these; a debugger does.
inline uint8_t SCP_TRACE = 0;
inline uint16_t SCP_TRACE_PORT = 0;
inline uint8_t TRACE_LCS_MP = 0;
inline uint16_t TRACE_LCS_PORT = 0;  // the two local ports that these follow; 0xFFFF in the first is all
inline uint16_t TRACE_LCS_PORT1 = 0;

}  // namespace sp
