/*
 * Defines both queue tables, initialised at compile time, with entries of eight bytes.
 */
#include "sp_app/dli/command_queues.h"

namespace sp {

static_assert(sizeof(dgp_cmd_entry) == 8);

constinit PerPort<dgp_cmd_queue_rec> EtcTb{};
constinit PerPort<dgp_lcd_queue_rec> lcdtb{};

}  // namespace sp
