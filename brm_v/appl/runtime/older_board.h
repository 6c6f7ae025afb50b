// What remains of the board before this one, where the module served the S/T chips itself, and the aids
// with which it was brought up. Nothing on this board calls any of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/runtime/server_tables.h"
#include "platform/io.h"

namespace brm {

// Where that board has its registers. Which of the two chip sets answers depends on ISAC.
struct OlderBoard {
  VirtualAddress interrupt_status;
  std::array<std::array<VirtualAddress, 2>, 2> chips;
};

extern uint8_t ISAC;
extern uint16_t sys_init_flag;
extern bool wait_wdog;  // set once the module has halted and waits for the watchdog

// Gives the table of the lower layers' server.
ServerTable isdn_flag_init();
void ph_d_sx_var_init();

void it5_process_isac(const OlderBoard& board);
void read_isac_int(const OlderBoard& board, uint8_t chip);

// 0, or the PartitionStatus.
int os_create_pool(Partition id, size_t count, size_t size);
inline int os_create_memory() { return 0; }
inline void shut_down_application() {}

int isdn_main();

// Thread bodies for trying out the kernel.
void wait_code(void* unused);
void signal_code(void* unused);
inline void isdn_dummy(void* unused) { wait_code(unused); }

// Parks the calling thread until the module is removed.
void trap(unsigned code, const char* text);

}  // namespace brm
