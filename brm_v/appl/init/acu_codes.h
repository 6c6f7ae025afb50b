// The codes of the call primitives between call control, the adapter and the MP.
#pragma once

#include <cstdint>

namespace brm {

enum AcuCode : uint8_t {
  // Toward call control.
  ACU_MCID_RQ = 49,
  ACU_DIVERSION_RQ = 51,
  ACU_SS_SET_RQ = 54,
  ACU_CCBS_RQ = 55,
  ACU_CONN_RQ = 65,
  ACU_CONN_RS = 66,
  ACU_CLEAR_RQ = 67,
  ACU_CLEAR_RS = 68,
  ACU_ALERT_RQ = 69,
  ACU_PROGRESS_RQ = 70,
  ACU_INFO_RQ = 71,
  ACU_INIT_RQ = 72,
  ACU_SETPARM_RQ = 73,
  ACU_USER_INFO_RQ = 74,
  ACU_SUSPEND_RQ = 75,
  ACU_RESUME_RQ = 76,
  ACU_TEST_RQ = 77,
  ACU_DIGIT_RQ = 78,
  ACU_FACILITY_RQ = 79,
  ACU_INFORMATION_RQ = 83,
  ACU_CALL_PROC_RQ = 85,
  ACU_NOTIFY_RQ = 86,
  ACU_HOLD_RS = 87,
  ACU_RET_RS = 88,
  ACU_RESTART_RQ = 90,
  ACU_SUSPEND_RS = 121,
  ACU_RESUME_RS = 122,

  // Toward the MP. 90 and 121 mean one thing in each direction.
  ACU_RESTART_CO = 42,
  ACU_DIVERSION_IN = 52,
  ACU_FAC_ERROR_IN = 53,
  ACU_CCBS_IN = 56,
  ACU_ERR_IN = 63,
  ACU_RESUME_IN = 90,
  ACU_CONN_IN = 97,
  ACU_CONN_CO = 98,
  ACU_CLEAR_IN = 99,
  ACU_CLEAR_CO = 100,
  ACU_ALERT_IN = 101,
  ACU_PROGRESS_IN = 102,
  ACU_INFO_CO = 103,
  ACU_INIT_CO = 104,
  ACU_SETPARM_CO = 105,
  ACU_USER_INFO_IN = 106,
  ACU_SUSPEND_CO = 107,
  ACU_RESUME_CO = 108,
  ACU_TEST_CO = 109,
  ACU_DIGIT_CO = 110,
  ACU_FACILITY_IN = 111,
  ACU_FACILITY_CO = 112,
  ACU_RS_MODE_CO = 114,
  ACU_INFORMATION_IN = 115,
  ACU_SETUP_REPORT_IN = 116,
  ACU_NOTIFY_IN = 117,
  ACU_DIGIT_IN = 118,
  ACU_HOLD_IN = 119,
  ACU_RET_IN = 120,
  ACU_SUSPEND_IN = 121,
};

}  // namespace brm
