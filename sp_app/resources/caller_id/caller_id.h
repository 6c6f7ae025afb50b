// What the runtime calls of caller ID.
#pragma once

namespace sp {

// Start-up: frees every channel, in both directions.
void cidBufInit();

}  // namespace sp
