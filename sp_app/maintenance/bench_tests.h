// Tests that no command starts and nothing schedules.
#pragma once

#include "sp_app/core/report.h"

namespace sp {

inline void DIAGNO_r2msg(SystemPort port, uint8_t sub, uint8_t data) {
  TASK_msg(port, Task::diagnostics, ReportId::test_result, sub, data);
}
inline void DIAGNO_msg(LocalPort port, uint8_t sub, uint8_t data) {
  DIAGNO_r2msg(system_port(port), sub, data);
}

inline void diag_r2mfr_srv() {}
inline void diag_srv() { diag_r2mfr_srv(); }

// Puts every station codec of the card into its loop.
void SLI_LOOPBACK_MODE(Slot slot);

// One pass of the link test of a T1/E1 card: asks it up to three times for a sign of life, tells the
// diagnostics the outcome, and after a pause begins again.
void DiagIpcTestFunc(Slot slot);

}  // namespace sp
