// The life of the module, from load to removal.
#include "os/mutex.h"
#include "os/task_fifo.h"
#include "platform/modules.h"
#include "sp_app/cards/bring_up.h"
#include "sp_app/cards/power_budget.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_identity.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/core/port_record.h"
#include "sp_app/core/settings.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/messages/phone_messages.h"
#include "sp_app/relay/relay.h"
#include "sp_app/resources/allocation/allocation.h"
#include "sp_app/resources/caller_id/caller_id.h"
#include "sp_app/resources/dsp/voice_dsp.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/runtime/dispatcher.h"
#include "sp_app/runtime/interrupts.h"
#include "sp_app/runtime/threads.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp {
namespace {

constexpr int success = 0;
constexpr int failure = -1;

constexpr uint16_t start_up_reset_ms = 150;
constexpr PhysicalAddress engine_version_register = 0x11CD0200;
constexpr uint8_t second_engine_version = 0x9A;

// The numbers are printed in hexadecimal, so each byte must hold its decimal digits as hex digits:
// 0x12 shows as 12, whereas a plain twelve would show as 0c.
void print_banner() {
  const auto& v = PGM_VERSION;
  rtl_printf(
      "\n\n------------  <<<<  QP5300 SP S/W  >>>>   %02x.%02x %c  (20%02x.%02x.%02x %02x:%02x)    "
      "INITIAL START -------------",
      v[3], v[4], v[5], v[0], v[1], v[2], v[6], v[7]);
}

// Start values stand at each variable's definition. This is what cannot be done there.
void etcval_init() {
  // The gate only receives the handlers here. Registering the interrupts is a later step, so the
  // handlers must be known before the link layer or the one-second job asks for it.
  init_interrupt_gate(SP_DLI_RX_ISR, SP_DASL_TX_ISR);
  init_duslic_driver();
  init_vinetic_driver();
}

void ini_default() { PHY_MEMORY_WRITE(board_register::ring_mode, 1); }

// Fills the tables before start_resources and start_cards run. ini_default writes a board
// register, so the memory must already be open.
void ini_db() {
  ini_tswmap();
  ini_porttb();
  ini_default();
  ini_lTb();
  ini_dgp_error_monitor();
  ini_cnftb();
  ini_mfstb();
  ini_tonetb();
  ini_TONEQ();
  ini_mfrtb();
  ini_LED_MAP();
  ini_newCid();
  ini_msg_Q_buf();
  ini_disLCD_test();
  ini_sli2gain_db();
}

void reset_hardware() {
  ini_slot_reset_start();
  delay_msec_wa(start_up_reset_ms);
  // Read after the wait and before ini_slot_reset_end. The variable records whether the register
  // holds exactly the second version's value.
  engine_version = ENGINE_READ(engine_version_register) == second_engine_version;
  ini_slot_reset_end();
  read_dbd_id();
}

void start_resources() {
  ini_tsw0();
  ini_cnf0();
  ini_mfs0();
  ini_mfr0();
  ini_option_board();
}

void start_cards() {
  ini_card_id();
  ini_card();
  init_dli16_reset_qdasl();
  mp_slot_power_initial();
  ini_portid();
  ini_lpcard();
  ini_VOIPTB();
  ini_dgpoll();
}

// Without the DSP client the line processor only announces itself and answers polls.
void SP_INITIAL() {
  check_rst_reason();
  etcval_init();
  ini_sno2ch();
  // This return skips the reset, the tables and the cards, and leaves HDLC_LINK_STATE untouched.
  // sp_main does not learn of it and goes on to create the threads.
  if (!start_dsp_client(mDSP_CndRxMsgProc)) return rtl_printf("\n[APITEST] Start SP application FAIL!\n");
  rtl_printf("\n[SYS] SP <-> APIS fifo creation OK!");

  reset_hardware();
  ini_register();
  ini_db();
  start_resources();
  system_coding(CodecLaw::a_law);
  start_cards();
  HDLC_LINK_STATE = true;
}

void OPEN_DEVICE() { GPIO_REG_SETTING(); }

void CLOSED_DEVICE() {
  rtl_printf("\n[SYS] DEVICE CLOSE SUCCESS !!\n");
  free_line_interrupts();
}

int sp_main() {
  print_banner();
  os::os_task_init_sp(os::Task::sp_main);
  os::os_open_sharedmem_sp();
  os::os_make_fifo_sp();
  // The memory is not opened when the mutex fails. Both must succeed before OPEN_DEVICE and the
  // register accesses of the start-up.
  if (os::os_init_rt_mutex() < 0 || !VA_MEMORY_OPEN()) return failure;
  OPEN_DEVICE();

  POWER_ON = true;
  SP_INITIAL();
  DB_INIT = true;
  // Comes after SP_INITIAL, because the threads begin to use the tables and cards as soon as they
  // run.
  SP_THREAD_CREATE();

  rtl_main_wait();

  rtl_printf("\n[SYS]SP S/W Close");
  // The threads are joined first, since they work on the registers and buffers that the next calls
  // give up.
  SP_STOP_THREAD();
  CLOSED_DEVICE();
  VA_MEMORY_CLOSE();
  API_CLOSE();
  return success;
}

}  // namespace

// Within namespace sp this is an ordinary function, not the language's entry point.
int main() { return sp_main(); }

}  // namespace sp
