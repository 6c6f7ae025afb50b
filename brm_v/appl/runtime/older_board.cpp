#include "brm_v/appl/runtime/older_board.h"

#include "brm_v/appl/cc/adapter/appli.h"
#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/runtime/startup.h"
#include "os/mutex.h"
#include "platform/isdn_kit.h"

namespace brm {

uint8_t ISAC = 0;
uint16_t sys_init_flag = 0;
bool wait_wdog = false;

namespace {

constexpr uint8_t second_chip_set = 2;
constexpr uint16_t stack_running = 0x03;  // in sys_init_flag

struct ChipInterrupts {
  uint8_t status;
  uint8_t d_channel;
  uint8_t indication;
  uint8_t auxiliary;
};

// Reading them clears them.
ChipInterrupts read_interrupts(const OlderBoard& board, uint8_t chip) {
  const VirtualAddress base = board.chips[ISAC == second_chip_set][chip];
  return {io_read8(base + 0x60), io_read8(base + 0x20), io_read8(base + 0x2E), io_read8(base + 0x61)};
}

void test_and_set_isac() { ISAC = second_chip_set; }

volatile bool waiter_ready = false;
volatile bool signalled = false;
RtMutex signal_mutex;

}  // namespace

ServerTable isdn_flag_init() {
  sys_init_flag = 0;
  wait_wdog = false;
  appli_var_init();
  rtl_printf("76\n");
  test_and_set_isac();
  return t_server_ph_dl_2;
}

// The protocol layers of this board keep no chip objects, so there are none to forget.
void ph_d_sx_var_init() {}

void read_isac_int(const OlderBoard& board, uint8_t chip) { read_interrupts(board, chip); }

void it5_process_isac(const OlderBoard& board) {
  const os::Bits quiet{io_read8(board.interrupt_status)};
  for (const uint8_t chip : {0, 1}) {
    if (quiet.has(2 << chip)) continue;
    if ((sys_init_flag & stack_running) == 0) {
      read_isac_int(board, chip);
      continue;
    }
    const ChipInterrupts pending = read_interrupts(board, chip);
    isac_sx_it(chip, pending.status, pending.d_channel, pending.indication, pending.auxiliary);
  }
}

int os_create_pool(Partition id, size_t count, size_t size) {
  const PartitionStatus status = OsPcreate(id, count * align4(size), align4(size), align4(size));
  return status == PartitionStatus::ok ? 0 : os::raw(status);
}

int isdn_main() {
  for (int second = 0; second < 10; ++second) {
    if (!rtl_sleep(seconds(1))) rtl_printf("#########ERROR rtl_usleep#########\n");
  }
  stack_init();
  return 0;
}

void wait_code(void* /*unused*/) {
  waiter_ready = true;
  Nanoseconds wake_up = rtl_clock();
  for (unsigned count = 1; rtl_sleep_until(wake_up += seconds(1)); ++count) {
    if (count % 10 == 0) rtl_printf("10 iterations complete.\n");
  }
}

void signal_code(void* /*unused*/) {
  rtl_printf("2: Waiting while the other thread sets up\n");
  while (!waiter_ready) {
    if (!rtl_sleep(milliseconds(2))) return;
  }
  rtl_printf("2: All set, lock and signal\n");
  {
    const os::Lock lock(signal_mutex);
    signalled = true;
  }
  rtl_printf("2: Done signalling\n");
}

void trap(unsigned code, const char* text) {
  wait_wdog = true;
  rtl_printf("[ISDN] TRAP: Code %x, Diagnostic %s\n", code, text);
  while (rtl_sleep(seconds(10))) rtl_printf("TRAP: Code %x, Diagnostic %s\n", code, text);
}

}  // namespace brm
