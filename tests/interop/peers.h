// Other people's ISDN software as judges of ours. Both attend to access 0.
#pragma once

namespace interop {

// The `pri` commands: libpri at the far end of the line.
void install_libpri();

// The `tshark` command: decodes the frames so far.
void install_capture();

}  // namespace interop
