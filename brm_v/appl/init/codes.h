// The message codes of system management and of layer 1.
#pragma once

#include <cstdint>

namespace brm {

enum SmCode : uint8_t {
  // To an entity, and its answer. Data byte 0 of a configuration confirmation is a Result.
  SM_SET_CONFIG_RQ = 'C',
  SM_SET_CONFIG_CO = 'c',  // also the end of a walk, from system management
  SM_RECONFIG_RQ = '(',
  SM_RECONFIG_CO = ')',
  SM_STOP_RQ = 'F',
  SM_STOP_CO = 'f',
  SM_RESET_CONFIG_RQ = 'D',
  SM_RESET_CONFIG_CO = 'd',
  SM_CONGESTION_ON = 'A',
  SM_CONGESTION_OFF = 'B',

  // To system management, and its answer.
  SM_RESTART_RQ = '*',
  SM_BUSY_IN = 'a',
  SM_BUSY_END_IN = 'b',
  SM_INFO_RQ = 'H',
  SM_INFO_CO = 'h',
  SM_SET_PARAMETER_RQ = 'w',
  SM_SET_PARAMETER_CO = 'W',
  SM_GET_PARAMETER_RQ = 'x',
  SM_GET_PARAMETER_CO = 'X',
  SM_REPORT_IN = 'k',
  SM_SET_REPORT_IN = 'l',
  SM_NON_AUTOMATIC_TEI_IN = 'n',
};

enum PhCode : uint8_t {
  PH_DEVICE_RS = 33,
  PH_BUSY_RQ = 40,
  PH_BUSY_IN = 41,
  PH_INT_SYNC_RQ = 43,
  PH_INT_SYNC_CO = 45,
  PH_DEVICE_IN = 63,
  PH_ACT_RQ = 65,
  PH_DEA_RQ = 66,
  PH_DA_RQ = 67,
  PH_DETECTION_RQ = 68,
  PH_CLEAR_RQ = 69,
  PH_POLL_RQ = 86,
  PH_COMMIT_RQ = 88,
  PH_CLEAR_BUSY_RQ = 91,
  PH_CLEAR_BUSY_IN = 93,
  PH_ACT_IN = 97,
  PH_DEA_IN = 98,
  PH_DA_IN = 99,
  PH_DETECTION_IN = 100,
  PH_CLEAR_CO = 101,
  PH_POLL_CO = 118,
  PH_COMMIT_CO = 120,
  PH_EVENT_IN = 121,
  PH_TX_DONE_IN = 122,
  PH_DEVICE_RQ = 123,
  PH_DEVICE_CO = 125,
};

enum MphCode : uint8_t {
  MPH_DEVICE_RS = 33,
  MPH_DEVICE_IN = 63,
  MPH_SET_CONFIG_RQ = 70,
  MPH_RESET_CONFIG_RQ = 71,
  MPH_INIT_RQ = 72,
  MPH_STOP_RQ = 73,
  MPH_ACT_RQ = 74,
  MPH_DEA_RQ = 75,
  MPH_SWITCH_RQ = 83,
  MPH_INFO_RQ = 85,
  MPH_ROUTE_RQ = 87,
  MPH_DL_DLCI_RQ = 89,
  MPH_SET_CONFIG_CO = 102,
  MPH_RESET_CONFIG_CO = 103,
  MPH_INIT_CO = 104,
  MPH_STOP_CO = 105,
  MPH_ACT_IN = 106,
  MPH_DEA_IN = 107,
  MPH_II_C_IN = 110,
  MPH_II_D_IN = 111,
  MPH_IT_ERR_IN = 112,
  MPH_IT_STATUS_IN = 113,
  MPH_IT_EVENT_IN = 114,
  MPH_ABORT_IN = 116,
  MPH_INFO_CO = 117,
  MPH_ROUTE_CO = 119,
  MPH_DEVICE_RQ = 123,
  MPH_DEVICE_CO = 125,
};

}  // namespace brm
