// What the MP is told about the terminals themselves.
#pragma once

#include "sp_app/dli/link/link_record.h"

namespace sp {

// These two say nothing of a station that has no line power.
void DGP_up_msg(Terminal terminal, TerminalType type);
void CTIM_up_msg(Terminal terminal, CtiState state);

void DGP_down_msg(Terminal terminal);
void ver_new_msg(Terminal terminal, uint8_t version);
void Send_Large_msg(Terminal terminal, uint8_t id, os::ConstBytes text);

}  // namespace sp
