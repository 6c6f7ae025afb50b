// What the lines tell the MP: call events, data-module events, and the results of timed actions and tests.
#pragma once

#include "sp_app/core/report.h"

namespace sp {

// Call events

inline void call_event(HwPort port, ReportId id, uint8_t sub = 0, uint8_t data = 0) {
  // The drivers know a line by its hardware port, but the report carries the system port, so each
  // helper built on this one gets the translation here.
  CALL_msg(HNO2SNO[port], id, sub, data);
}

// The code travels as the sub-code and the data byte stays 0. The helpers below that take a single
// qualifier or result do the same.
inline void key_msg(HwPort port, uint8_t code) { call_event(port, ReportId::key, code); }
inline void hof_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::off_hook, qualifier); }
inline void hon_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::on_hook, qualifier); }
inline void flash_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::flash, qualifier); }
// Uses both bytes, the digit as sub-code and the value as data, in the same order as MFCdgt_msg.
inline void dgt_msg(HwPort port, uint8_t digit, uint8_t value) {
  call_event(port, ReportId::digit, digit, value);
}
// The id alone says everything here, so sub-code and data both stay 0.
inline void pola_msg(HwPort port) { call_event(port, ReportId::answer); }
inline void noring_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::no_ring, qualifier); }
inline void loop_msg(HwPort port, uint8_t result) { call_event(port, ReportId::loop, result); }
inline void okrls_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::released, qualifier); }
inline void ALM_msg(HwPort port) { call_event(port, ReportId::alarm_input); }
inline void VMS_msg(HwPort port, uint8_t value) { call_event(port, ReportId::voice_mail, value); }
inline void METER_msg(HwPort port) { call_event(port, ReportId::meter); }
inline void RECALL_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::recall, qualifier); }
inline void T1wink_msg(HwPort port, uint8_t qualifier) { call_event(port, ReportId::wink, qualifier); }
inline void PRS_msg(HwPort port) { call_event(port, ReportId::reversal); }
// The key is the sub-code and the value the data. long_continue_msg keeps the same order, so both
// reports of a held key read alike.
inline void long_start_msg(HwPort port, uint8_t key, uint8_t value) {
  call_event(port, ReportId::long_key_start, key, value);
}
inline void long_continue_msg(HwPort port, uint8_t key, uint8_t value) {
  call_event(port, ReportId::long_key_continue, key, value);
}
inline void PDend_msg(HwPort port) { call_event(port, ReportId::open_loop_end); }
inline void AA_RSP_MSG(HwPort port, uint8_t value) { call_event(port, ReportId::attendant, value); }
// The value goes in the data byte with sub-code 0, whereas VMS_msg and AA_RSP_MSG put theirs in
// the sub-code.
inline void VDR_READ_MSG(HwPort port, uint8_t value) { call_event(port, ReportId::recorder_read, 0, value); }
// The caller's id names the action, and the sub-code gives its outcome: 0 here, 1 in VDR_FAIL_MSG.
inline void VDR_GOOD_MSG(HwPort port, ReportId id) { call_event(port, id, 0); }
inline void VDR_FAIL_MSG(HwPort port, ReportId id) { call_event(port, id, 1); }

// What the receivers hear. The automatic function test gets a copy of every digit.

void MFCdgt_msg(SystemPort port, uint8_t digit, uint8_t value);
// The port is already a system port, so this goes to CM_CALL_msg directly and not through
// call_event, which would translate it.
inline void r2dgt_msg(SystemPort port, uint8_t digit) { CM_CALL_msg(port, ReportId::digit, digit); }
inline void tone_msg(SystemPort port, uint8_t tone) { CM_CALL_msg(port, ReportId::tone, tone); }

// Data modules

inline void dtr_msg(HwPort port, uint8_t value) { DATA_msg(port, ReportId::data_ready, value); }
// DATA_msg is handed the hardware port as it is; there is no HNO2SNO lookup on this path.
inline void speed_msg(HwPort port, uint8_t value) { DATA_msg(port, ReportId::data_speed, value); }
inline void parity_msg(HwPort port, uint8_t value) { DATA_msg(port, ReportId::data_parity, value); }
inline void stop_msg(HwPort port, uint8_t value) { DATA_msg(port, ReportId::data_stop_bits, value); }
inline void autobaud_msg(HwPort port) { DATA_msg(port, ReportId::data_autobaud); }
inline void char_msg(HwPort port, uint8_t value) { DATA_msg(port, ReportId::data_character, value); }
// Keeps the signature of its neighbours, so a caller can hand over the word length like any other
// setting.
inline void length_msg(HwPort /*port*/, uint8_t /*value*/) {}  // the word length is not reported

// The end of a timed action

inline void dgtend_msg(LocalPort port, uint8_t sequence) {
  // The sequence is handed back as the sub-code, and the report goes to the number plan task, not
  // out as a call event.
  TASK_msg(system_port(port), Task::number_plan, ReportId::digits_sent, sequence);
}
// The caller names the task that gets the report, so `asker` has to be kept from the request until
// the flash ends.
inline void flshend_msg(HwPort port, Task asker, uint8_t value) {
  TASK_msg(system_port(port), asker, ReportId::flash_end, value);
}

// Test results

inline void diag_msg(HwPort port, uint8_t result) {
  TASK_msg(system_port(port), Task::diagnostics, ReportId::loop_test, result);
}
inline void t1pri_ram_test_msg(SystemPort port, uint8_t result) {
  // Sub-codes 5 and 6 tell the RAM test from the FALC test. DIAGNOrslt_msg uses 7, 8 and 12 under
  // the same id, so a further test needs a number of its own.
  TASK_msg(port, Task::diagnostics, ReportId::test_result, 5, result);
}
inline void t1pri_falc_test_msg(SystemPort port, uint8_t result) {
  TASK_msg(port, Task::diagnostics, ReportId::test_result, 6, result);
}
inline void MFCtst_msg(SystemPort port, uint8_t result) {
  // With an id of its own, this test needs no number, and the result itself is the sub-code.
  TASK_msg(port, Task::diagnostics, ReportId::mfc_test, result);
}
inline void diag_r2dgt_msg(SystemPort port, uint8_t digit, uint8_t value) {
  // Has the id of an ordinary digit report; only the addressed task sets it apart.
  TASK_msg(port, Task::diagnostics, ReportId::digit, digit, value);
}

// `kind` is the receiver's diagnostic type, 0 to 5; any other is only printed.
void DIAGNOrslt_msg(SystemPort port, uint8_t value, uint8_t kind);

// Contents that do not fit in one message are cut off, so a longer block has to be sent in several
// calls.
void memory_msg(SystemPort port, Task asker, uint8_t value, os::ConstBytes contents);

}  // namespace sp
