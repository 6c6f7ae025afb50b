// Texts from a terminal come in long frames: an id, up to five data bytes, and a last byte that holds the
// top bit of each of these and the segment's place in the text.
#pragma once

#include "os/bytes.h"
#include "sp_app/dli/numbering.h"

namespace sp {

// Takes the payload of one long frame, and reports a text that is complete.
void collect_text(Terminal terminal, os::ConstBytes payload);

// Forgets the segments that have come so far.
void drop_text(Terminal terminal);

}  // namespace sp
