// Other people's ISDN software as judges of ours. Both attend to access 0.
#pragma once

#include "tests/interop/stopwatch.h"

namespace interop {

// The `pri` commands: libpri at the far end of the line.
void install_libpri();

// The time spent in libpri on calls, frames and expired timers, without that of passing its frames on.
inline Stopwatch libpri_time;

// The `tshark` command: decodes the frames so far.
void install_capture();

}  // namespace interop
