/*
 * Carries MP commands from the task FIFO through a ring to their handlers. The main loop
 * alternates the two halves: fetch_commands adds a burst of at most 50 frames, and msg_srv empties
 * the ring. Frames without the start mark are dropped on the way in, and commands outside the
 * accepted ranges on the way out.
 */
#include "sp_app/runtime/dispatcher.h"

#include "os/ring.h"
#include "os/task_fifo.h"
#include "platform/rtos.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/runtime/command_table.h"

namespace sp {
namespace {

// The line services run at least once in so many commands.
constexpr unsigned burst_length = 50;
constexpr SystemPort highest_port{1503};

constinit os::Ring<mpsp_frame, 4096> msg_buf;

bool is_acceptable(const mid_msg_rec& msg) {
  return msg.id() <= highest_command_id && msg.length() >= mid_msg_rec::header_size &&
         msg.length() <= mid_msg_rec::longest && msg.port() <= highest_port;
}

// What follows it must wait until the services have seen the change of mode.
bool starts_function_test(const mid_msg_rec& msg) { return msg.id() == 0x42 && msg.sub() == 7; }

void trace_command(const mid_msg_rec& msg) {
  put_cur_time(TimeStamp::new_line);
  rtl_printf("[MP->SP] ID : %02X %02X, len : %02X (%02X) ", msg.id(), routing_sub(msg), msg.length(),
             msg.port().value);
  for (const uint8_t byte : msg.data_from(0, msg.data_length() + 1)) rtl_printf(" %02X", byte);
}

void dispatch(const mid_msg_rec& msg) {
  if (MPSP_MSG_TRACE) trace_command(msg);
  if (CommandHandler* handler = find_handler(msg.id(), routing_sub(msg))) handler(msg);
}

}  // namespace

void ini_msg_Q_buf() { msg_buf.clear(); }

bool fetch_commands() {
  // The ring is tested before a frame is taken, so that a frame for which there is no room stays
  // in the FIFO.
  for (unsigned fetched = 0; fetched < burst_length && !msg_buf.full(); ++fetched) {
    mpsp_frame frame;
    if (!os::os_pend_sp(os::Task::sp_main, frame)) return false;
    if (frame[0] == os::task_msg_hdr::start_mark) msg_buf.push(frame);
  }
  return true;
}

void msg_srv() {
  static bool buf_full = false;
  // Noted before the loop drains the ring. The flag is static, so an early return below only puts
  // the warning off until a later call.
  buf_full |= msg_buf.full();

  while (const auto frame = msg_buf.pop()) {
    if (os::task_msg_hdr::read(*frame).source == os::Task::function_test) AFT_MODE = true;
    const mid_msg_rec msg(*frame);
    if (is_acceptable(msg)) dispatch(msg);
    // Commands still in the ring wait for the next call.
    if (starts_function_test(msg) || rtl_cancelled()) return;
  }
  if (buf_full) rtl_printf("\n[Warning]MSG buffer Full");
  buf_full = false;
}

}  // namespace sp
