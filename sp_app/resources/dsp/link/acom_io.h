// The client's FIFOs, threads and pauses.
#pragma once

#include "sp_app/resources/dsp/link/acom_tables.h"

namespace sp {

// Makes the FIFO anew and opens it. Closing also removes the name, and is harmless on a closed one.
bool create_fifo(acom_fifo_rec& fifo, unsigned open_flags);
void close_fifo(acom_fifo_rec& fifo);

// The size of the record read, 0 when there is none, or negative with the reason in rtl_errno().
inline int read_fifo(const acom_fifo_rec& fifo, os::Bytes buffer) {
  return rtl_read(fifo.descriptor, buffer);
}

// Tries a full FIFO for 100 ms. Gives the result of the last write.
int write_fifo(const acom_fifo_rec& fifo, os::ConstBytes record);

void close_socket(int& descriptor);
void stop_thread(RtThread*& thread);

// Both give false when the thread has been cancelled.
inline bool mdelay(unsigned msec) { return rtl_sleep_until(rtl_clock() + milliseconds(msec)); }
inline bool acom_mdelay(unsigned msec) { return rtl_sleep(milliseconds(msec)); }

}  // namespace sp
