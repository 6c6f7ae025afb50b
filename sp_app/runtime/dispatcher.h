// The ring of MP commands. Both of its ends belong to the main loop.
#pragma once

namespace sp {

void ini_msg_Q_buf();

// Moves a burst of commands from the task FIFOs into the ring. False when the FIFOs ran dry.
bool fetch_commands();

// Hands each waiting command to its handler.
void msg_srv();

}  // namespace sp
