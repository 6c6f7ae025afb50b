/*
 * Decides whose commands to obey, and writes the MP's codec law and ring mode to board registers
 * beside the copy in memory.
 */
#include "sp_app/core/settings.h"

#include "os/bytes.h"
#include "platform/rtos.h"
#include "sp_app/core/bus.h"

namespace sp {

bool acts_for(uint8_t line_processor) {
  if (line_processor == CUR_LPNO) return true;
  // The size test must come first: number 3 would index past the table.
  return line_processor < LPL3_STS.size() && LPL3_STS[line_processor] == Layer3State::down;
}

void system_coding(CodecLaw law) {
  PHY_MEMORY_WRITE(board_register::codec_law, os::raw(law));
  rtl_printf("\n[SYS] KB40 SYSTEM CODEC: %s", law == CodecLaw::a_law ? "A-LAW" : "U-LAW");
  SYSTEM_CODEC = law;
}

void ring_mode(uint8_t mode) {
  RING_FREQUENCY = mode;
  PHY_MEMORY_WRITE(board_register::ring_mode, mode != 0);
}

}  // namespace sp
