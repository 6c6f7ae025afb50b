// Switches that nothing in this program reads.
#pragma once

#include <cstdint>

namespace sp {

// The console sets these.
inline bool spi_trace_enable = false;
inline uint8_t changevalue = 0xFF;

inline bool DXT_PCM_ONOFF_TEST_FLAG = false;
inline uint8_t DXT_PCM_ONOFF_TEST_SLOT = 0;
inline uint8_t DXT_PCM_ONOFF_TEST_LOC = 0;
inline uint8_t DXT_PCM_ONOFF_TEST_CHIP = 0;
inline uint8_t DXT_PCM_ONOFF_TEST_CH = 0;
inline uint8_t DXT_PCM_ONOFF_TEST_MODE = 0;

// No command reaches these.
inline bool TRACE_VOIP_VCX_RX = false;
inline bool TRACE_VOIP_VCX_TX = false;
inline bool TRACE_VOIP_MP_RX = false;
inline bool TRACE_VOIP_MP_TX = false;
inline uint8_t TRACE_LCS_SP = 0;
inline bool SPMP_MSG_TRACE = false;
inline uint8_t MPSP_MSG_NO0 = 0;
inline uint8_t SPMP_MSG_NO0 = 0;
inline bool CID_TRACE = false;
inline bool CID_TRACE_ALL = false;
inline bool TRACE_QDASL_00 = false;

}  // namespace sp
