// Whatever a digital terminal is told waits in one of its station's two queues. The link sends the general
// queue before the display queue, and empties both while it is not up.
//
//     EtcTb[station].append({phone_command::open_loop, {ticks}});
#pragma once

#include <initializer_list>

#include "os/bytes.h"
#include "os/mutex.h"
#include "os/ring.h"
#include "sp_app/core/numbers.h"

namespace sp {

// A command byte and its parameters. The link sets bit 7 of each, so only seven bits arrive.
struct dgp_cmd_entry {
  static constexpr size_t most_parameters = 6;

  uint8_t count : 3 = 0;        // of the bytes that are sent, the command included
  bool long_frame : 1 = false;  // for a terminal that takes long frames; general queue only
  std::array<uint8_t, 1 + most_parameters> bytes{};

  constexpr dgp_cmd_entry() = default;

  // Takes as many of the parameters as fit.
  constexpr dgp_cmd_entry(uint8_t command, os::ConstBytes parameters) : bytes{command} {
    count = 1 + os::put_bytes(bytes, 1, parameters);
  }
  constexpr dgp_cmd_entry(uint8_t command, std::initializer_list<uint8_t> parameters)
      : dgp_cmd_entry(command, os::ConstBytes(parameters.begin(), parameters.size())) {}

  constexpr os::ConstBytes payload() const { return {bytes.data(), count}; }
};

// Both the main loop and the 50 ms thread fill and empty the queues, so these rings do need a lock. It is
// held for moments only, and one serves them all.
inline RtMutex command_queue_mutex;

template <size_t Slots>
class CommandQueue {
 public:
  // A full queue drops the new entry.
  void append(const dgp_cmd_entry& entry) {
    const os::Lock lock(command_queue_mutex);
    entries_.push(entry);
  }

  // Drops what has not been sent.
  void clear() {
    if (entries_.empty()) return;
    const os::Lock lock(command_queue_mutex);
    entries_.clear();
  }

  // Offers the entries in order until `send` refuses one, which then stays queued.
  template <class Sender>
  void drain(Sender send) {
    if (entries_.empty()) return;
    const os::Lock lock(command_queue_mutex);
    while (!entries_.empty() && send(entries_.peek())) entries_.drop();
  }

  const os::Ring<dgp_cmd_entry, Slots>& entries() const { return entries_; }

 private:
  os::Ring<dgp_cmd_entry, Slots> entries_;
};

using dgp_cmd_queue_rec = CommandQueue<512>;
using dgp_lcd_queue_rec = CommandQueue<128>;

extern PerPort<dgp_cmd_queue_rec> EtcTb;  // general
extern PerPort<dgp_lcd_queue_rec> lcdtb;  // display

}  // namespace sp
