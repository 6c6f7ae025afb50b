// The task FIFOs as the server sees them: frames from the MP, and messages from the module's other threads.
#pragma once

#include <cstdint>

#include "brm_v/appl/init/message.h"

namespace brm {

// The MP's length field can fall short of its fields, so this much more of a kp frame is kept.
constexpr size_t kp_frame_slack = 16;

void post_to_server(uint16_t server_id, Msg msg);

// Reads one record. Empty when none waits, and also for one that is dropped.
Msg os_receive_message();

void release_posted_messages();

}  // namespace brm
