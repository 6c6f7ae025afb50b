/*
 * Runs the body of the thread that executes MP commands and steps the state machines of cards and
 * lines, one pass of user_task after another. After a full burst of commands the next pass follows
 * at once; when the FIFO ran dry the thread sleeps 40 ms first. SCP_HALT or a cancellation ends
 * the loop between passes.
 */
#include "platform/rtos.h"
#include "sp_app/cards/bring_up.h"
#include "sp_app/cards/supervision.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/settings.h"
#include "sp_app/dli/dli.h"
#include "sp_app/relay/relay.h"
#include "sp_app/resources/caller_id/reception.h"
#include "sp_app/resources/caller_id/self_test.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/runtime/dispatcher.h"
#include "sp_app/runtime/threads.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

constexpr Nanoseconds idle_sleep = milliseconds(40);

uint8_t USERTASK_CNT = 0;

// Commands, relays and receivers are served twice, so that the line services do not keep them waiting.
void user_task() {
  t1_srv();
  BRI_SRV();
  mgi_srv();
  qrx_srv();
  io_recov();
  msg_srv();

  // Counts passes, not time, so the interval between these two jobs varies with the load.
  if (++USERTASK_CNT == 3) {
    USERTASK_CNT = 0;
    qdasl_periodic_srv();
    serve_line_requests();
  }

  mfrs_srv();
  port_srv();
  slc_srv();
  CID2_SRV();
  msg_srv();
  t1_srv();
  BRI_SRV();
  mfrs_srv();

  for (const Slot slot : card_slots) {
    if (is_universal(slot) && SCP_INIT_END[slot] != InitState::running) uni_restart_end_check(slot);
  }
  mspCIDTest();
  tswTEST();
}

}  // namespace

void main_loop(void* /*argument*/) {
  rtl_printf("\n[SYS] SP_BASE_THREAD start");
  while (!SCP_HALT && !rtl_cancelled()) {
    if (!fetch_commands()) rtl_sleep(idle_sleep);
    user_task();
  }
}

}  // namespace sp
