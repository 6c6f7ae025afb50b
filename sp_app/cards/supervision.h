// Cards come and go while the system runs, and one that has been reset must be brought up again.
#pragma once

namespace sp {

// Once in each pass of the main loop.
void io_recov();

}  // namespace sp
