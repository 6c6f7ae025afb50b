// Task messages between a module and the MP: one pair of FIFOs for each peer task. The _sp calls serve
// sp_app and the _bri calls brimod. Nothing here blocks or retries.
#pragma once

#include "os/bytes.h"
#include "os/tasks.h"

namespace os {

enum class PostResult : int {
  fifo_error = -1,
  sent = 0,
  bad_source = 1,
  bad_start_mark = 2,
  too_short = 3,
  too_long = 4,  // log records only; other messages are cut to the record
  bad_destination = 5,
  no_message = 6,  // also a port that the envelope cannot express
};

// 0 when `task` is the module's own, else -1.
int os_task_init_sp(Task task);
int os_task_init_bri(Task task);

// The modules share no memory with the MP.
inline void os_open_sharedmem_sp() {}
inline void os_open_sharedmem_bri() {}

// A FIFO that cannot be made is skipped; posts to its task then fail.
void os_make_fifo_sp();
void os_make_fifo_bri();

// Fills `buffer` with the head of the next waiting record, taking the peers in turn. False when no
// record waits or `task` is not the module's own.
bool os_pend_sp(Task task, Bytes buffer);
bool os_pend_bri(Task task, Bytes buffer);

// Sends the whole of `message`, also what lies behind its length field, padded with zeros to the record
// length of the task that it names. A length beyond the record is lowered in `message` itself.
PostResult os_post_sp(Bytes message);
PostResult os_post_bri(Bytes message);

PostResult log_post_sp(Bytes message);
PostResult log_post_bri(Bytes message);  // checks the record but sends nothing

}  // namespace os
