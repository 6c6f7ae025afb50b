// The digital lines' share of the two interrupts, for the lines of one card or module. They only move bytes
// and status bits, and use the unlocked bus accessors.
#pragma once

#include "sp_app/dli/numbering.h"

namespace sp {

void serve_receive_requests(Range<Link> links);
void serve_status_requests(Range<Link> links);

}  // namespace sp
