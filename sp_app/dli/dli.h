// What the rest of sp_app calls of the digital lines: their chips, and the link with each phone.
#pragma once

#include "sp_app/core/card_tables.h"
#include "sp_app/core/mp_command.h"

namespace sp {

// Start-up
void ini_lTb();
void ini_dgp_error_monitor();
void ini_LED_MAP();
void init_dli16_reset_qdasl();
void ini_dgpoll();

// Card activation and restart
void ini_clTb_slot(Slot slot, const mid_msg_rec& msg);
// The MP's reset of the board programs its lines again under links that stay up: what their terminals had
// half sent is cut all the same.
void drop_unfinished_of_board();
void clear_phone_status(Slot slot);
void init_dli16(Slot slot);
void init_dli(Slot slot);
void init_hli_16(Slot slot);
void init_dlm(Module module);
void dli_init_check(Slot slot);

// A hybrid card whose digital half is up waits here for the station service to bring up the other.
constexpr InitState hybrid_awaits_codecs{3};
constexpr InitState hybrid_awaits_line_chips{16};

// The load of the slot's phones, in units of the power budget.
uint8_t check_dli_pwr_sum(Slot slot);

// Main loop
void Qdasl_reset();
void qdasl_server();
void qdasl_periodic_srv();
void serve_line_requests();  // the console's

// Periodic jobs. The link layer clears the two flags when it has used them.
inline uint8_t TOGGLE_10M = 0;  // 10 ms ticks modulo 4
inline bool linkT2Hund = false;
inline bool linkT1sec = false;
void dgp_tx_srv();
void DLILink();
void Check_DLI_initial(Slot slot);

// Busy indication of a line
CommandHandler mid_2C_subid_2;

}  // namespace sp
